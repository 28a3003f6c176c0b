// One child of the firmware's TCP4 driver, connected to a web server. Every wait is bounded, and
// one that runs out resets the connection.
#pragma once

#include "update/net/common.h"
#include "update/net/service_child.h"

namespace net {

class TCP4_SESSION {
 public:
  // The most that one receive asks for.
  static constexpr size_t kFragmentSize = 4096;

  // `routes` may be null; it must outlive the session.
  EFI_STATUS Open(EFI_HANDLE card, const Endpoints& endpoints, const EFI_IP4_IPCONFIG_DATA* routes);
  // Drops the connection without a word, and makes a new one to the same server.
  EFI_STATUS Reopen();
  EFI_STATUS Close();

  // Both wait until the deadline at most, and a wait that runs out resets the connection.
  EFI_STATUS HttpTransmit(std::string_view request, Deadline& deadline);
  // Waits for data, puts it at the start of `room`, and moves `room` behind it.
  EFI_STATUS Receive(MutableByteSpan& room, Deadline& deadline);

 private:
  // Configures the child, gives it the routes, and connects.
  EFI_STATUS Start();
  EFI_STATUS Tcp4Configure();
  EFI_STATUS Connect();

  // Hands a token to one of the protocol's services and waits for it.
  template <typename Token>
  EFI_STATUS Run(EFI_STATUS (*EFI_TCP4_PROTOCOL::*service)(EFI_TCP4_PROTOCOL*, Token*), Token token,
                 Deadline& deadline);
  // With a deadline of its own.
  template <typename Token>
  EFI_STATUS Run(EFI_STATUS (*EFI_TCP4_PROTOCOL::*service)(EFI_TCP4_PROTOCOL*, Token*),
                 Token token);

  Endpoints Endpoints_{};
  const EFI_IP4_IPCONFIG_DATA* Routes_ = nullptr;
  Completion Completion_;
  ServiceChild<EFI_TCP4_PROTOCOL> Tcp_;
};

}  // namespace net
