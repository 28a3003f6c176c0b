// Asks one name server for the address of a host.
#pragma once

#include "update/net/udp4_session.h"

namespace net {

// An answer came, but it held no address. This is no error status: test for success.
inline constexpr EFI_STATUS kNoUsableAnswer = 1;

class DNS_INSTANCE : public PoolObject {
 public:
  explicit DNS_INSTANCE(const Endpoints& endpoints) : Endpoints_(endpoints) {}

  EFI_STATUS Connect(EFI_HANDLE card, const EFI_IP4_IPCONFIG_DATA* routes);

  // One query and one answer. `address` changes only on success.
  EFI_STATUS GetIPbyName(std::string_view host, EFI_IPv4_ADDRESS& address);

 private:
  Endpoints Endpoints_;
  UDP4_SESSION Session_;
};

}  // namespace net
