#include "update/net/pppoe/frame.h"

#include "update/net/common.h"
#include "update/net/ppp/packet.h"

namespace net {
namespace {

constexpr size_t kMaxSessionPayloadSize = sizeof(PppProtocol) + kPppMaxPacketSize;
constexpr size_t kMaxDiscoveryPayloadSize = 1484;
constexpr size_t kLoggedPayloadSize = 30;

struct TAG_HEADER {
  BigEndian16 Type;
  BigEndian16 Length;
};

void NoteTag(DiscoveryTags& tags, PppoeTag tag, ByteSpan value, std::string_view wantedService) {
  switch (tag) {
    case PppoeTag::ServiceName:
      tags.HasServiceName = true;
      tags.OffersWantedService |= AsText(value) == wantedService;
      break;
    case PppoeTag::AcName:
      tags.AcName = value;
      break;
    case PppoeTag::HostUniq:
      tags.HostUniq = value;
      break;
    case PppoeTag::AcCookie:
      tags.AcCookie = value;
      break;
    case PppoeTag::ServiceNameError:
      tags.Error = "Service-Name-Error";
      tags.ErrorText = value;
      break;
    case PppoeTag::AcSystemError:
      tags.Error = "AC-System-Error";
      tags.ErrorText = value;
      break;
    case PppoeTag::GenericError:
      tags.Error = "Generic-Error";
      tags.ErrorText = value;
      break;
    case PppoeTag::EndOfList:
      break;
  }
}

}  // namespace

std::optional<PppoeFrame> PppoeFrame::Parse(const ETHERNET_HEADER& ethernet, ByteSpan data) {
  ByteReader reader{data};
  const auto header = reader.Read<PPPOE_HEADER>();
  if (!header) {
    DebugPrint("Receive Discovery Packet Size Error\n");
  } else if (header->VersionAndType != kPppoeVersionAndType) {
    DebugPrint("Wrong Type: 0x%x\nPacket is Invalid\n", header->VersionAndType);
  } else if (const auto payload = reader.ReadBytes(header->Length)) {
    return PppoeFrame{ethernet, header->Code, header->SessionId, *payload};
  } else {
    DebugPrint("Wrong Length: %d\nPacket is Invalid\n", uint16_t{header->Length});
  }
  return std::nullopt;
}

std::optional<ByteBuffer> PppoeFrame::Serialize() const {
  const size_t room =
      Code == PppoeCode::SessionData ? kMaxSessionPayloadSize : kMaxDiscoveryPayloadSize;
  if (Payload.size() > room) return std::nullopt;
  const auto length = static_cast<uint16_t>(Payload.size());
  ByteWriter frame;
  frame.Write(Ethernet).Write(PPPOE_HEADER{kPppoeVersionAndType, Code, SessionId, length});
  return frame.WriteBytes(Payload).Finish();
}

void PppoeFrame::Log(std::string_view direction) const {
  DebugPrint("%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n",
             direction, uint16_t{Ethernet.EtherType}, kPppoeVersionAndType, Code, SessionId,
             Payload.size());
  const PppProtocol protocol{ByteReader{Payload}.ReadBigEndian<uint16_t>().value_or(0)};
  const auto code = ReadAt<uint8_t>(Payload, sizeof(protocol));
  // A Protocol-Reject quotes the packet that it rejects, which may be our login.
  const bool isSecret = protocol == PppProtocol::Pap || protocol == PppProtocol::Chap ||
                        (protocol == PppProtocol::Lcp && code == kProtocolReject);
  if (!isSecret) LogBytes("", Payload.first(std::min(Payload.size(), kLoggedPayloadSize)));
}

void WriteTag(ByteWriter& payload, PppoeTag tag, ByteSpan value) {
  payload.Write(TAG_HEADER{static_cast<uint16_t>(tag), static_cast<uint16_t>(value.size())});
  payload.WriteBytes(value);
}

std::optional<DiscoveryTags> DiscoveryTags::Parse(ByteSpan payload,
                                                  std::string_view wantedService) {
  DiscoveryTags tags;
  for (ByteReader reader{payload}; !reader.AtEnd();) {
    const auto header = reader.Read<TAG_HEADER>();
    const auto value = header ? reader.ReadBytes(header->Length) : std::nullopt;
    if (!value) return std::nullopt;
    const PppoeTag tag{uint16_t{header->Type}};
    if (tag == PppoeTag::EndOfList) return value->empty() ? std::optional{tags} : std::nullopt;
    NoteTag(tags, tag, *value, wantedService);
  }
  return tags;
}

}  // namespace net
