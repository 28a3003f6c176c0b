// The packet format that LCP, IPCP, PAP and CHAP share (RFC 1661), and the way out for a packet.
#pragma once

#include <initializer_list>
#include <optional>

#include "platform/ethernet.h"

namespace net {

enum class PppProtocol : uint16_t {
  Ipv4 = kPppProtocolIpv4,
  Ipcp = 0x8021,
  Lcp = 0xC021,
  Pap = 0xC023,
  Chap = 0xC223,
};

// The codes of LCP and IPCP. PAP and CHAP give the numbers meanings of their own.
enum PppCode : uint8_t {
  kConfigureRequest = 1,
  kConfigureAck,
  kConfigureNak,
  kConfigureReject,
  kTerminateRequest,
  kTerminateAck,
  kCodeReject,
  kProtocolReject,
  kEchoRequest,
  kEchoReply,
  kDiscardRequest,
};

// Ethernet's 1500 bytes, less the PPPoE header and the protocol number.
inline constexpr uint16_t kPppMaxPacketSize = 1492;

struct PppPacket {
  // Nothing when the packet is shorter than its header says.
  static std::optional<PppPacket> Parse(ByteSpan bytes);

  uint8_t Code;
  uint8_t Identifier;
  ByteSpan Data;
  ByteSpan Whole;
};

struct PppOption {
  // The value as a number or an address, if it has just that size.
  template <PlainData T>
  std::optional<T> As() const {
    return Value.size() == sizeof(T) ? ReadAt<T>(Value, 0) : std::nullopt;
  }

  uint8_t Type;
  ByteSpan Value;
  ByteSpan Whole;
};

// The next option of a Configure packet. One with an impossible length ends the list.
std::optional<PppOption> ReadOption(ByteReader& options);

template <PlainData T>
void WriteOption(ByteWriter& options, uint8_t type, const T& value) {
  options.Write(type).Write(static_cast<uint8_t>(2 + sizeof(T))).Write(value);
}

// Carries packets to the peer. One that cannot be sent is lost, as it might be on the wire.
class PppOutput {
 public:
  // The data is the pieces one after the other, cut at what a packet can hold.
  void Send(PppProtocol protocol, uint8_t code, uint8_t identifier,
            std::initializer_list<ByteSpan> data);

  uint8_t NextIdentifier() { return ++Identifier_; }

 protected:
  ~PppOutput() = default;

  // `payload` is the protocol number and the packet.
  virtual void SendSessionPayload(ByteSpan payload) = 0;

 private:
  uint8_t Identifier_ = 0;
};

}  // namespace net
