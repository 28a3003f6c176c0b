#include "update/net/ppp/packet.h"

#include <array>

namespace net {
namespace {

struct PACKET_HEADER {
  uint8_t Code;
  uint8_t Identifier;
  BigEndian16 Length;
};
static_assert(sizeof(PACKET_HEADER) == 4);

struct OPTION_HEADER {
  uint8_t Type;
  uint8_t Length;
};

}  // namespace

std::optional<PppPacket> PppPacket::Parse(ByteSpan bytes) {
  const auto header = ReadAt<PACKET_HEADER>(bytes, 0);
  if (!header || header->Length < sizeof(*header)) return std::nullopt;
  const auto whole = Slice(bytes, 0, header->Length);
  if (!whole) return std::nullopt;
  return PppPacket{header->Code, header->Identifier, whole->subspan(sizeof(*header)), *whole};
}

std::optional<PppOption> ReadOption(ByteReader& options) {
  const auto header = options.Peek<OPTION_HEADER>();
  if (!header || header->Length < sizeof(*header)) return std::nullopt;
  const auto whole = options.ReadBytes(header->Length);
  if (!whole) return std::nullopt;
  return PppOption{header->Type, whole->subspan(sizeof(*header)), *whole};
}

void PppOutput::Send(PppProtocol protocol, uint8_t code, uint8_t identifier,
                     std::initializer_list<ByteSpan> data) {
  std::array<uint8_t, sizeof(protocol) + kPppMaxPacketSize> payload{};
  const MutableByteSpan packet = std::span{payload}.subspan(sizeof(protocol));
  uint16_t length = sizeof(PACKET_HEADER);
  for (const ByteSpan piece : data) length += CopyBytes(packet.subspan(length), piece);
  WriteAt(packet, 0, PACKET_HEADER{code, identifier, length});
  WriteAt(payload, 0, BigEndian16{static_cast<uint16_t>(protocol)});

  SendSessionPayload(std::span{payload}.first(sizeof(protocol) + length));
  WipeMemory(payload.data(), payload.size());  // It may have been a PAP request.
}

}  // namespace net
