#include "board/network/pppoe_framing.h"

namespace board {
namespace {

// What remains of Ethernet's 1500 bytes behind the PPPoE, PPP, IPv4 and TCP headers.
constexpr uint16_t kMaxSegmentSize = 1452;

struct SESSION_HEADER {
  ETHERNET_HEADER Ethernet;
  PPPOE_HEADER Pppoe;
  BigEndian16 Protocol;
};
static_assert(sizeof(SESSION_HEADER) == 22);

struct ARP_PACKET {
  static constexpr uint16_t kRequest = 1;
  static constexpr uint16_t kReply = 2;

  uint8_t AddressKinds[6];
  BigEndian16 Operation;
  MacAddress SenderMac;
  EFI_IPv4_ADDRESS Sender;
  MacAddress TargetMac;
  EFI_IPv4_ADDRESS Target;
};
static_assert(sizeof(ARP_PACKET) == 28);

struct IPV4_HEADER {
  static constexpr uint8_t kTcp = 6;

  size_t Size() const { return (VersionAndWords & 0x0F) * sizeof(uint32_t); }
  bool IsFirstFragment() const { return (Fragment & 0x1FFF) == 0; }

  uint8_t VersionAndWords;
  uint8_t ServiceLengthAndId[5];
  BigEndian16 Fragment;
  uint8_t TimeToLive;
  uint8_t Protocol;
};

struct TCP_HEADER {
  static constexpr uint8_t kSyn = 0x02;

  size_t Size() const { return (Words >> 4) * sizeof(uint32_t); }

  uint8_t PortsAndNumbers[12];
  uint8_t Words;
  uint8_t Flags;
  BigEndian16 Window;
  BigEndian16 Checksum;
  BigEndian16 UrgentPointer;
};
static_assert(sizeof(TCP_HEADER) == 20);

// Where the value of the maximum-segment-size option lies in a TCP header.
std::optional<size_t> FindSegmentSize(ByteSpan header) {
  enum : uint8_t { kEndOfOptions, kPadding, kSegmentSize };
  ByteReader reader{header};
  if (!reader.Skip(sizeof(TCP_HEADER))) return std::nullopt;
  while (const uint8_t kind = reader.Read<uint8_t>().value_or(kEndOfOptions)) {
    if (kind == kPadding) continue;
    const uint8_t length = reader.Read<uint8_t>().value_or(0);
    if (kind == kSegmentSize) return reader.Position();
    if (length < 2 || !reader.Skip(length - 2)) break;
  }
  return std::nullopt;
}

// RFC 1624: the checksum after one 16-bit word has changed.
uint16_t AdjustChecksum(uint16_t checksum, uint16_t before, uint16_t after) {
  uint32_t sum = (checksum ^ UINT16_MAX) + (before ^ UINT16_MAX) + after;
  while (sum > UINT16_MAX) sum = (sum & UINT16_MAX) + (sum >> 16);
  return sum ^ UINT16_MAX;
}

// Both ends believe in 1500-byte packets, so what they announce in a SYN is lowered on the way.
void ClampSegmentSize(MutableByteSpan packet) {
  const auto ip = ReadAt<IPV4_HEADER>(packet, 0);
  if (!ip || ip->Protocol != IPV4_HEADER::kTcp || !ip->IsFirstFragment()) return;
  auto tcp = ReadAt<TCP_HEADER>(packet, ip->Size());
  if (!tcp || !(tcp->Flags & TCP_HEADER::kSyn)) return;
  const auto header = Slice(packet, ip->Size(), tcp->Size());
  const auto offset = header ? FindSegmentSize(*header) : std::nullopt;
  const auto size = offset ? ReadAt<BigEndian16>(*header, *offset) : std::nullopt;
  if (!size || *size <= kMaxSegmentSize) return;

  // At an odd offset each byte counts in the other half of the checksum's words.
  const auto asSummed = [&](uint16_t value) { return *offset % 2 ? SwapBytes(value) : value; };
  tcp->Checksum = AdjustChecksum(tcp->Checksum, asSummed(*size), asSummed(kMaxSegmentSize));
  WriteAt(*header, 0, *tcp);
  WriteAt(*header, *offset, BigEndian16{kMaxSegmentSize});
}

}  // namespace

ByteBuffer WrapIpv4(const PPPOE_DATA& session, ByteSpan packet) {
  const auto length = static_cast<uint16_t>(sizeof(session.Protocol) + packet.size());
  const SESSION_HEADER header{{session.ServerAddress, session.ClientAddress, session.EtherType},
                              {session.VersionAndType, session.Code, session.SessionId, length},
                              session.Protocol};
  auto frame = ByteWriter{}.Write(header).WriteBytes(packet).Finish();
  if (!frame) return {};
  ClampSegmentSize(MutableByteSpan{*frame}.subspan(sizeof(header)));
  return std::move(*frame);
}

size_t UnwrapIpv4(const PPPOE_DATA& session, MutableByteSpan frame) {
  auto header = ReadAt<SESSION_HEADER>(frame, 0);
  const bool ours = header && header->Ethernet.EtherType == session.EtherType &&
                    header->Ethernet.Source == session.ServerAddress &&
                    header->Pppoe.SessionId == session.SessionId &&
                    header->Protocol == session.Protocol;
  const auto packet =
      ours ? Slice(frame, sizeof(*header), header->Pppoe.Length - sizeof(session.Protocol))
           : std::nullopt;
  if (!packet) return frame.size();

  ClampSegmentSize(*packet);
  header->Ethernet.EtherType = kEtherTypeIpv4;
  WriteAt(frame, 0, header->Ethernet);
  return sizeof(ETHERNET_HEADER) + CopyBytes(frame.subspan(sizeof(ETHERNET_HEADER)), *packet);
}

ByteBuffer AnswerArp(const PPPOE_DATA& session, ByteSpan packet) {
  auto arp = ReadAt<ARP_PACKET>(packet, 0);
  if (!arp || arp->Operation != ARP_PACKET::kRequest) return {};
  // Answering a probe for the machine's own address would report it as taken.
  if (arp->Sender == arp->Target || arp->Sender == EFI_IPv4_ADDRESS{}) return {};

  arp->Operation = ARP_PACKET::kReply;
  arp->TargetMac = std::exchange(arp->SenderMac, session.ServerAddress);
  std::swap(arp->Sender, arp->Target);
  const ETHERNET_HEADER header{session.ClientAddress, session.ServerAddress, kEtherTypeArp};
  return ByteWriter{}.Write(header).Write(*arp).Finish().value_or(ByteBuffer{});
}

}  // namespace board
