// One child of the firmware's UDP4 driver, exchanging datagrams with a name server.
#pragma once

#include "update/net/common.h"
#include "update/net/service_child.h"

namespace net {

class UDP4_SESSION {
 public:
  // `routes` may be null.
  EFI_STATUS Open(EFI_HANDLE card, const Endpoints& endpoints, const EFI_IP4_IPCONFIG_DATA* routes);

  // Each waits for at most 10 seconds.
  EFI_STATUS DNSTransmit(ByteSpan datagram);
  EFI_STATUS UDPReceive(ByteBuffer& datagram);

 private:
  EFI_STATUS Udp4Configure(const Endpoints& endpoints);

  // Takes the token back from the driver if it has not completed in time.
  template <typename Token>
  EFI_STATUS Await(Token& token);

  EFI_UDP4_SESSION_DATA SessionData_{};
  Completion Completion_;
  ServiceChild<EFI_UDP4_PROTOCOL> Udp_;
};

}  // namespace net
