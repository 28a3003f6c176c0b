#include "update/net/cable.h"

#include "update/net/common.h"
#include "update/net/service_child.h"

namespace net {
namespace {

constexpr uint64_t kLeaseTimeoutMilliseconds = 11'000;
constexpr uint64_t kPollMilliseconds = 20;

constexpr ChildFailureTexts kDhcpTexts{
    .NoBinding = "Cable_Init create service child fail -%r!\n",
    .NoChild = "Cable_Init create service child fail -%r!\n",
    .NotOpened = "Cable_Init open protocol fail -%r!\n",
};

enum DhcpOption : uint8_t { kSubnetMask = 1, kRouter = 3, kNameServer = 6, kParameterList = 55 };

constexpr uint8_t kWantedParameters[] = {kParameterList, 3, kSubnetMask, kRouter, kNameServer};
constexpr const uint8_t* kOptions[] = {kWantedParameters};

EFI_STATUS RequestLease(EFI_DHCP4_PROTOCOL* dhcp, EFI_DHCP4_CONFIG_DATA config, Completion& lease) {
  config.OptionCount = std::size(kOptions);
  config.OptionList = kOptions;
  EFI_STATUS status = dhcp->Configure(dhcp, &config);
  if (Failed(status, "Cable_Init DHCP configurature fail -%r!\n")) return status;

  status = lease ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  if (Failed(status, "Cable_Init create event fail -%r!\n")) return status;
  status = dhcp->Start(dhcp, lease.Arm());
  if (Failed(status, "Cable_Init start fail -%r!\n")) return status;

  // The driver works from its own timers, and only its notification sets the flag.
  status = PollUntil(kLeaseTimeoutMilliseconds, kPollMilliseconds, [&] { return lease.Done(); });
  if (Failed(status, "Cable_Init timeout fail -%r!\n")) dhcp->Stop(dhcp);
  return status;
}

}  // namespace

EFI_STATUS FillIpConfig(EFI_IP4_IPCONFIG_DATA& config, const EFI_IPv4_ADDRESS& station,
                        const EFI_IPv4_ADDRESS& mask, const EFI_IPv4_ADDRESS& gateway) {
  Vector<EFI_IP4_ROUTE_TABLE> routes;
  if (!routes.Append({.GatewayAddress = gateway})) return EFI_OUT_OF_RESOURCES;
  config = {station, mask, 1, routes.Release()};
  return EFI_SUCCESS;
}

EFI_STATUS Cable_Init(EFI_HANDLE card, EFI_IP4_IPCONFIG_DATA& config) {
  Completion lease;
  ServiceChild<EFI_DHCP4_PROTOCOL> dhcp;
  EFI_STATUS status = dhcp.Create(card, kDhcpTexts);
  if (EFI_ERROR(status)) return status;

  EFI_DHCP4_MODE_DATA mode{};
  status = dhcp->GetModeData(dhcp.get(), &mode);
  if (EFI_ERROR(status)) return status;
  if (mode.State == Dhcp4Bound) {
    DebugPrint("Cable_Init DHCP already complete!\n");
  } else {
    status = RequestLease(dhcp.get(), mode.ConfigData, lease);
    if (!EFI_ERROR(status)) status = dhcp->GetModeData(dhcp.get(), &mode);
    if (EFI_ERROR(status)) return status;
    if (mode.State != Dhcp4Bound) return EFI_NO_MAPPING;
  }

  DebugPrint("Cable_Init start success:\n");
  for (const auto& address : {mode.ClientAddress, mode.SubnetMask, mode.RouterAddress}) {
    LogAddress("    %d.%d.%d.%d\n", address);
  }
  return FillIpConfig(config, mode.ClientAddress, mode.SubnetMask, mode.RouterAddress);
}

}  // namespace net
