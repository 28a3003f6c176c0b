#include "engine/controller_name.h"

#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "platform/device_path.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/uefi/driver_model.h"
#include "platform/uefi/storage.h"
#include "resources/strings.h"

namespace {

constexpr size_t kLongestDescription = 50;

template <typename ComponentName>
const char16_t* AskDriver(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child,
                          const char* language) {
  auto* names = HandleProtocol<ComponentName>(driver);
  const char16_t* name = nullptr;
  if (!names || EFI_ERROR(names->GetControllerName(names, controller, child, language, &name))) {
    return nullptr;
  }
  return name;
}

const char16_t* AskDriverInEnglish(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  for (const char* language : {kEnglish, "en"}) {
    const auto* name = AskDriver<EFI_COMPONENT_NAME2_PROTOCOL>(driver, controller, child, language);
    if (name) return name;
  }
  return AskDriver<EFI_COMPONENT_NAME_PROTOCOL>(driver, controller, child, "eng");
}

bool Manages(const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& user, EFI_HANDLE child) {
  if (!child) return (user.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0;
  return (user.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) != 0 &&
         user.ControllerHandle == child;
}

template <typename... Values>
WideString Describe(Str format, Values... values) {
  return Formatted(FetchHiiString(format).view(), values...);
}

WideString DescribeAtaDrive(const ATAPI_DEVICE_PATH& drive, uint16_t sataCapabilities) {
  constexpr uint16_t kSataSpeeds = 0x6;
  constexpr Str kPositions[] = {Str::PrimaryMaster, Str::PrimarySlave, Str::SecondaryMaster,
                                Str::SecondarySlave};
  const size_t position = (drive.PrimarySecondary != 0 ? 2 : 0) + (drive.SlaveMaster != 0 ? 1 : 0);
  const bool isSata = sataCapabilities != UINT16_MAX && (sataCapabilities & kSataSpeeds) != 0;
  return isSata ? Describe(Str::SataDrive, position) : Describe(kPositions[position]);
}

WideString DescribeUsbClass(uint8_t deviceClass) {
  constexpr uint8_t kPhysical = 5;
  constexpr uint8_t kMassStorage = 8;
  if (deviceClass == kPhysical) return Describe(Str::UsbPhysicalDevice, deviceClass);
  if (deviceClass == kMassStorage) return Describe(Str::UsbMassStorageDevice, deviceClass);
  return Describe(Str::UsbClassDevice, deviceClass);
}

WideString DescribeMacAddress(const MAC_ADDR_DEVICE_PATH& node) {
  const auto& bytes = node.MacAddress.Addr;
  const AsciiString address = Formatted("%02X-%02X-%02X-%02X-%02X-%02X", bytes[0], bytes[1],
                                        bytes[2], bytes[3], bytes[4], bytes[5]);
  return Describe(Str::MacAddressDevice, address.view());
}

// Several nodes have grown over the years; the fields that a short one lacks read as zero.
template <typename Node>
Node Fields(const DevicePathNode& node) {
  Node fields{};
  CopyBytes(MutableBytesOf(fields), node.Bytes);
  return fields;
}

WideString DescribeMessagingNode(const DevicePathNode& node, uint16_t sataCapabilities) {
  switch (node.SubType) {
    case MSG_ATAPI_DP:
      return DescribeAtaDrive(Fields<ATAPI_DEVICE_PATH>(node), sataCapabilities);
    case MSG_SCSI_DP: {
      const auto scsi = Fields<SCSI_DEVICE_PATH>(node);
      return Describe(Str::ScsiDevice, scsi.Pun, scsi.Lun);
    }
    case MSG_FIBRECHANNEL_DP: {
      const auto channel = Fields<FIBRECHANNEL_DEVICE_PATH>(node);
      return Describe(Str::FibreChannelDevice, channel.WWN, channel.Lun);
    }
    case MSG_1394_DP:
      return Describe(Str::Ieee1394Device);
    case MSG_USB_DP:
      return Describe(Str::UsbPortDevice, Fields<USB_DEVICE_PATH>(node).ParentPortNumber);
    case MSG_I2O_DP:
      return Describe(Str::I2oDevice, Fields<I2O_DEVICE_PATH>(node).Tid);
    case MSG_INFINIBAND_DP:
      return Describe(Str::InfiniBandDevice, Fields<INFINIBAND_DEVICE_PATH>(node).DeviceId);
    case MSG_VENDOR_DP:
      return Describe(Str::VendorDevice);
    case MSG_MAC_ADDR_DP:
      return DescribeMacAddress(Fields<MAC_ADDR_DEVICE_PATH>(node));
    case MSG_IPv4_DP:
      return Describe(Str::Ipv4Device, Fields<IPv4_DEVICE_PATH>(node).LocalPort);
    case MSG_IPv6_DP:
      return Describe(Str::Ipv6Device, Fields<IPv6_DEVICE_PATH>(node).LocalPort);
    case MSG_UART_DP:
      return Describe(Str::UartDevice, Fields<UART_DEVICE_PATH>(node).BaudRate);
    case MSG_USB_CLASS_DP:
      return DescribeUsbClass(Fields<USB_CLASS_DEVICE_PATH>(node).DeviceClass);
    case MSG_DEVICE_LOGICAL_UNIT_DP:
      return Describe(Str::UsbLogicalDevice, Fields<DEVICE_LOGICAL_UNIT_DEVICE_PATH>(node).Lun);
    case MSG_SATA_DP:
      return Describe(Str::SataPortDevice, Fields<SATA_DEVICE_PATH>(node).HBAPortNumber);
    case MSG_ISCSI_DP:
      return Describe(Str::IscsiDevice, Fields<ISCSI_DEVICE_PATH>(node).Lun);
    default:
      return {};
  }
}

}  // namespace

ControllerName GetControllerDisplayName(EFI_HANDLE controller, EFI_HANDLE child) {
  ControllerName result;
  for (const EFI_GUID* protocol : GetProtocolsOnHandle(controller)) {
    // Disk I/O is opened by the partition and file-system drivers, which know nothing of the drive.
    if (*protocol == EFI_DISK_IO_PROTOCOL::kGuid) continue;
    for (const auto& user : GetProtocolUsers(controller, *protocol)) {
      if (!Manages(user, child)) continue;
      result = {AskDriverInEnglish(user.AgentHandle, controller, child), child != nullptr};
      if (result.Text) return result;
    }
  }
  return result;
}

WideString BuildDeviceDescription(EFI_HANDLE device, uint16_t sataCapabilities) {
  WideString description;
  for (const DevicePathNode node : DevicePathOf(device)) {
    if (node.Type != MESSAGING_DEVICE_PATH) continue;
    if (WideString text = DescribeMessagingNode(node, sataCapabilities)) {
      description = std::move(text);
    }
  }
  description.Truncate(kLongestDescription);
  return description;
}
