// The Link Control Protocol: agrees on the packet size and learns how the peer wants us to log in.
#pragma once

#include "update/net/ppp/negotiator.h"

namespace net {

class LCP_SERVICE final : public PppNegotiator {
 public:
  explicit LCP_SERVICE(PppOutput& output);

  void PPP_LCP_Interpret(const PppPacket& packet);

  // Tells the peer that we do not speak the protocol of `packet`.
  void LCP_Send_Protocol_Reject(uint16_t protocol, ByteSpan packet);

  // PAP, CHAP, or nothing when the peer asks for no login.
  std::optional<PppProtocol> Authentication() const { return Authentication_; }

 private:
  void WriteRequest(ByteWriter& options) override;
  void CheckRequested(const PppOption& option, Objections& objections) override;
  void TakeSuggested(const PppOption& option) override;
  bool DropRejected(const PppOption& option) override;
  void SendEchoReply(const PppPacket& request) override;

  void CheckAuthentication(const PppOption& option, Objections& objections);
  uint32_t AnotherMagicNumber() const;

  // Each is left out of our request once the peer has rejected it.
  std::optional<uint16_t> Mru_ = kPppMaxPacketSize;
  std::optional<uint32_t> MagicNumber_;
  std::optional<PppProtocol> Authentication_;
};

}  // namespace net
