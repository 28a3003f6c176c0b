// The headers of Ethernet and PPPoE frames, as they are on the wire.
#pragma once

#include <array>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// A 16-bit field in network byte order.
class [[gnu::packed]] BigEndian16 {
 public:
  BigEndian16() = default;
  constexpr BigEndian16(uint16_t value) : Swapped_(SwapBytes(value)) {}
  constexpr operator uint16_t() const { return SwapBytes(Swapped_); }

 private:
  uint16_t Swapped_;
};

using MacAddress = std::array<uint8_t, 6>;

inline constexpr MacAddress kBroadcastAddress{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline MacAddress MacAddressOf(const EFI_MAC_ADDRESS& padded) {
  MacAddress address{};
  CopyBytes(address, padded.Addr);
  return address;
}

inline constexpr uint16_t kEtherTypeIpv4 = 0x0800;
inline constexpr uint16_t kEtherTypeArp = 0x0806;
inline constexpr uint16_t kEtherTypePppoeDiscovery = 0x8863;
inline constexpr uint16_t kEtherTypePppoeSession = 0x8864;

struct ETHERNET_HEADER {
  MacAddress Destination;
  MacAddress Source;
  BigEndian16 EtherType;
};
static_assert(sizeof(ETHERNET_HEADER) == 14);

inline constexpr uint8_t kPppoeVersionAndType = 0x11;

enum class PppoeCode : uint8_t {
  SessionData = 0x00,
  Pado = 0x07,
  Padi = 0x09,
  Padr = 0x19,
  Pads = 0x65,
  Padt = 0xA7,
};

struct PPPOE_HEADER {
  uint8_t VersionAndType;
  PppoeCode Code;
  BigEndian16 SessionId;
  BigEndian16 Length;
};
static_assert(sizeof(PPPOE_HEADER) == 6);

// The payload of a session frame starts with its PPP protocol.
inline constexpr uint16_t kPppProtocolIpv4 = 0x0021;
