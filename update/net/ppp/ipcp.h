// The IP Control Protocol (RFC 1332 and 1877): gets our address and name servers from the peer.
#pragma once

#include "update/net/ppp/negotiator.h"

namespace net {

class IPCP_SERVICE final : public PppNegotiator {
 public:
  explicit IPCP_SERVICE(PppOutput& output);

  void PPP_NCP_IP_Interpret(const PppPacket& packet);

  // Each is 0.0.0.0 until the peer has named one.
  EFI_IPv4_ADDRESS Address() const { return Address_.Value; }
  EFI_IPv4_ADDRESS PrimaryDns() const { return PrimaryDns_.Value; }

 private:
  // An option of our request. Asking for 0.0.0.0 makes the peer suggest a value.
  struct Wish {
    uint8_t Type;
    bool Wanted = true;
    EFI_IPv4_ADDRESS Value{};
  };

  void WriteRequest(ByteWriter& options) override;
  void CheckRequested(const PppOption& option, Objections& objections) override;
  void TakeSuggested(const PppOption& option) override;
  bool DropRejected(const PppOption& option) override;

  Wish* FindWish(uint8_t type);

  Wish Address_;
  Wish PrimaryDns_;
  Wish SecondaryDns_;
};

}  // namespace net
