// The wired connection: an address from the firmware's DHCP driver.
#pragma once

#include "platform/uefi/network.h"

namespace net {

// Fills `config` with the lease and one default route, which lies in pool memory for the caller to
// free. On failure it is left as it was. The lease is never renewed.
EFI_STATUS Cable_Init(EFI_HANDLE card, EFI_IP4_IPCONFIG_DATA& config);

// Fills `config` in the same way from addresses that are known.
EFI_STATUS FillIpConfig(EFI_IP4_IPCONFIG_DATA& config, const EFI_IPv4_ADDRESS& station,
                        const EFI_IPv4_ADDRESS& mask, const EFI_IPv4_ADDRESS& gateway);

}  // namespace net
