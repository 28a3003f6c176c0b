// PPPoE frames and their discovery tags (RFC 2516).
#pragma once

#include <optional>
#include <string_view>

#include "platform/ethernet.h"

namespace net {

struct PppoeFrame {
  // `data` is what follows the Ethernet header. When it is no PPPoE frame, the log says why.
  static std::optional<PppoeFrame> Parse(const ETHERNET_HEADER& ethernet, ByteSpan data);

  // The bytes for the wire; nothing when the payload is too long or memory is short.
  std::optional<ByteBuffer> Serialize() const;

  // Logs the header and the start of the payload, unless that is part of a login.
  void Log(std::string_view direction) const;

  ETHERNET_HEADER Ethernet;
  PppoeCode Code;
  uint16_t SessionId;
  ByteSpan Payload;
};

enum class PppoeTag : uint16_t {
  EndOfList = 0x0000,
  ServiceName = 0x0101,
  AcName = 0x0102,
  HostUniq = 0x0103,
  AcCookie = 0x0104,
  ServiceNameError = 0x0201,
  AcSystemError = 0x0202,
  GenericError = 0x0203,
};

void WriteTag(ByteWriter& payload, PppoeTag tag, ByteSpan value);

// What a concentrator's PADO or PADS says.
struct DiscoveryTags {
  // Nothing unless the tags fill the payload exactly, up to an End-Of-List tag.
  static std::optional<DiscoveryTags> Parse(ByteSpan payload, std::string_view wantedService);

  bool HasServiceName = false;
  bool OffersWantedService = false;
  std::optional<ByteSpan> AcName;
  std::optional<ByteSpan> HostUniq;
  ByteSpan AcCookie;
  std::string_view Error;  // The name of an error tag, or empty.
  ByteSpan ErrorText;      // What the error tag says, which may be any bytes.
};

}  // namespace net
