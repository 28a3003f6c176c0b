// The board's side of a PPPoE session: IPv4 in and out of session frames, and ARP answered locally.
#include "board/network/pppoe_framing.h"

#include <string>

#include "tests/support/firmware_test.h"

namespace {

using namespace std::string_literals;
using PppoeFraming = FirmwareTest;

constexpr MacAddress kClient{2, 0, 0, 0, 0, 0xC1};
constexpr MacAddress kServer{2, 0, 0, 0, 0, 0xAC};
constexpr uint16_t kSessionId = 0x1234;
constexpr size_t kSessionHeaderSize = 22;
constexpr size_t kTcpChecksumOffset = 16;

const PPPOE_DATA kSession{.Active = true,
                          .ClientAddress = kClient,
                          .ServerAddress = kServer,
                          .EtherType = kEtherTypePppoeSession,
                          .VersionAndType = kPppoeVersionAndType,
                          .Code = PppoeCode::SessionData,
                          .SessionId = kSessionId,
                          .Protocol = kPppProtocolIpv4};

std::string Text(ByteSpan bytes) { return std::string{AsText(bytes)}; }

std::string Big16(uint16_t value) { return Text(BytesOf(BigEndian16{value})); }

// The one's complement sum of a header's 16-bit words: 0xFFFF when its checksum is right.
uint16_t OnesComplementSum(std::string_view bytes) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    sum += static_cast<uint8_t>(bytes[i]) << 8 | static_cast<uint8_t>(bytes[i + 1]);
  }
  while (sum > UINT16_MAX) sum = (sum & UINT16_MAX) + (sum >> 16);
  return static_cast<uint16_t>(sum);
}

// A TCP packet in IPv4 whose TCP checksum covers just its header, which is all that a clamp may
// change: an incremental update keeps the sum right whatever else it covers.
std::string TcpPacket(uint8_t flags, const std::string& options) {
  const std::string ip = "\x45\0\0\0\0\0\0\0\x40\6"s + std::string(10, '\0');
  const auto words = static_cast<uint8_t>((20 + options.size()) / 4);
  std::string tcp = std::string(12, '\x11') + static_cast<char>(words << 4) +
                    static_cast<char>(flags) + "\xFF\xFF\0\0\0\0"s + options;
  const auto checksum = static_cast<uint16_t>(~OnesComplementSum(tcp));
  tcp.replace(kTcpChecksumOffset, 2, Big16(checksum));
  return ip + tcp;
}

std::string Ethernet(const MacAddress& to, const MacAddress& from, uint16_t type) {
  return Text(BytesOf(ETHERNET_HEADER{to, from, type}));
}

TEST_F(PppoeFraming, IpGoesOutInASessionFrameAndASynAsksForNoMoreThanTheLineCarries) {
  constexpr uint8_t kSyn = 0x02;
  constexpr uint8_t kAck = 0x10;
  const std::string mss1460 = "\2\4\x05\xB4"s;
  const std::string mss1452 = "\2\4\x05\xAC"s;
  const std::tuple<const char*, std::string, std::string> cases[] = {
      {"even offset", TcpPacket(kSyn, mss1460), TcpPacket(kSyn, mss1452)},
      {"odd offset", TcpPacket(kSyn, "\1" + mss1460 + "\0\0\0"s),
       TcpPacket(kSyn, "\1" + mss1452 + "\0\0\0"s)},
      {"behind a timestamp", TcpPacket(kSyn, "\x08\x0A"s + std::string(8, 'T') + "\1\1" + mss1460),
       TcpPacket(kSyn, "\x08\x0A"s + std::string(8, 'T') + "\1\1" + mss1452)},
      {"already small", TcpPacket(kSyn, "\2\4\x05\x00"s), TcpPacket(kSyn, "\2\4\x05\x00"s)},
      {"not a SYN", TcpPacket(kAck, mss1460), TcpPacket(kAck, mss1460)},
      {"an option that overruns", TcpPacket(kSyn, "\x08\x30\0\0"s),
       TcpPacket(kSyn, "\x08\x30\0\0"s)},
      {"not TCP", "\x45\0\0\0\0\0\0\0\x40\x11"s + std::string(30, '\2'),
       "\x45\0\0\0\0\0\0\0\x40\x11"s + std::string(30, '\2')},
  };
  for (const auto& [what, packet, sent] : cases) {
    const std::string frame = Text(board::WrapIpv4(kSession, AsBytes(packet)));
    ASSERT_EQ(frame.size(), kSessionHeaderSize + packet.size()) << what;
    EXPECT_EQ(frame.substr(0, kSessionHeaderSize),
              Ethernet(kServer, kClient, kEtherTypePppoeSession) + "\x11\0"s + Big16(kSessionId) +
                  Big16(static_cast<uint16_t>(packet.size() + 2)) + "\0\x21"s)
        << what;
    EXPECT_EQ(frame.substr(kSessionHeaderSize), sent) << what;
    if (sent.size() >= 40 && sent[9] == 6) {
      EXPECT_EQ(OnesComplementSum(frame.substr(kSessionHeaderSize + 20)), 0xFFFF) << what;
    }
  }
}

TEST_F(PppoeFraming, OnlyTheSessionsIpFramesAreUnwrapped) {
  const std::string packet = TcpPacket(0x02, "\2\4\x05\xB4"s);
  const auto frame = [&](const MacAddress& from, uint16_t session, uint16_t length,
                         uint16_t protocol) {
    return Ethernet(kClient, from, kEtherTypePppoeSession) + "\x11\0"s + Big16(session) +
           Big16(length) + Big16(protocol) + packet;
  };
  const uint16_t length = static_cast<uint16_t>(packet.size() + 2);

  std::string ours = frame(kServer, kSessionId, length, kPppProtocolIpv4);
  ASSERT_EQ(board::UnwrapIpv4(kSession, AsMutableBytes(ours)), 14 + packet.size());
  EXPECT_EQ(ours.substr(0, 14), Ethernet(kClient, kServer, kEtherTypeIpv4));
  EXPECT_EQ(ours.substr(14, packet.size()), TcpPacket(0x02, "\2\4\x05\xAC"s));

  const std::pair<const char*, std::string> others[] = {
      {"another server", frame(kClient, kSessionId, length, kPppProtocolIpv4)},
      {"another session", frame(kServer, kSessionId + 1, length, kPppProtocolIpv4)},
      {"link control", frame(kServer, kSessionId, length, 0xC021)},
      {"longer than the frame", frame(kServer, kSessionId, length + 1, kPppProtocolIpv4)},
      {"shorter than its protocol", frame(kServer, kSessionId, 1, kPppProtocolIpv4)},
      {"plain Ethernet", Ethernet(kClient, kServer, kEtherTypeIpv4) + packet},
      {"a stub", Ethernet(kClient, kServer, kEtherTypePppoeSession)},
  };
  for (const auto& [what, original] : others) {
    std::string other = original;
    EXPECT_EQ(board::UnwrapIpv4(kSession, AsMutableBytes(other)), other.size()) << what;
    EXPECT_EQ(other, original) << what;
  }
}

TEST_F(PppoeFraming, EveryAddressIsBehindTheConcentratorButOurOwn) {
  const auto arp = [](uint16_t operation, const std::string& sender, const std::string& target) {
    return "\0\1\x08\0\6\4"s + Big16(operation) + Text(AsBytes(kClient)) + sender +
           std::string(6, '\0') + target;
  };
  const std::string us = "\x0A\x40\0\5"s;
  const std::string gateway = "\x0A\x40\0\1"s;
  EXPECT_EQ(Text(board::AnswerArp(kSession, AsBytes(arp(1, us, gateway)))),
            Ethernet(kClient, kServer, kEtherTypeArp) + "\0\1\x08\0\6\4"s + Big16(2) +
                Text(AsBytes(kServer)) + gateway + Text(AsBytes(kClient)) + us);

  for (const std::string& unanswered : {arp(2, us, gateway), arp(1, std::string(4, '\0'), us),
                                        arp(1, us, us), arp(1, us, gateway).substr(0, 27)}) {
    EXPECT_TRUE(board::AnswerArp(kSession, AsBytes(unanswered)).empty());
  }
}

}  // namespace
