#include "engine/device_path_text.h"

#include "engine/hii/strings.h"
#include "platform/format.h"
#include "resources/strings.h"

namespace {

constexpr size_t kMaxTextLength = 512;
constexpr size_t kLongestDescription = 50;
// Old paths separate their instances with a node of this type.
constexpr uint8_t kOldInstanceSeparator = 0xFF;

// Several nodes have grown over the years; the fields that a short one lacks read as zero.
template <typename Node>
Node Fields(const DevicePathNode& node) {
  Node fields{};
  CopyBytes(MutableBytesOf(fields), node.Bytes);
  return fields;
}

WideString VendorText(std::u16string_view kind, const DevicePathNode& node) {
  return Formatted(u"%s(%g)\\", kind, Fields<VENDOR_DEVICE_PATH>(node).Guid);
}

WideString OtherText(const DevicePathNode& node) {
  return Formatted(u"DevicePath(Type %x, SubType %x)", node.Type, node.SubType);
}

WideString HardwareText(const DevicePathNode& node) {
  switch (node.SubType) {
    case HW_PCI_DP: {
      const auto pci = Fields<PCI_DEVICE_PATH>(node);
      return Formatted(u"PCI(%X|%X)\\", pci.Device, pci.Function);
    }
    case HW_PCCARD_DP:
      return Formatted(u"Pccard(Socket %x)\\", ReadAt<uint8_t>(node.Data(), 0).value_or(0));
    case HW_VENDOR_DP:
      return VendorText(u"VenHw", node);
    default:
      return OtherText(node);
  }
}

WideString MessagingText(const DevicePathNode& node) {
  switch (node.SubType) {
    case MSG_ATAPI_DP: {
      const auto ata = Fields<ATAPI_DEVICE_PATH>(node);
      return Formatted(u"ATA(%s,%s)\\", ata.PrimarySecondary == 0 ? u"Pri" : u"Sec",
                       ata.SlaveMaster == 0 ? u"Ma" : u"Sl");
    }
    case MSG_SCSI_DP: {
      const auto scsi = Fields<SCSI_DEVICE_PATH>(node);
      return Formatted(u"SCSI(%x,%x)\\", uint16_t{scsi.Pun}, uint16_t{scsi.Lun});
    }
    case MSG_USB_DP: {
      const auto usb = Fields<USB_DEVICE_PATH>(node);
      return Formatted(u"USB(%x,%x)\\", usb.ParentPortNumber, usb.InterfaceNumber);
    }
    case MSG_VENDOR_DP:
      return VendorText(u"VenMsg", node);
    default:
      return OtherText(node);
  }
}

WideString PartitionText(const HARDDRIVE_DEVICE_PATH& partition) {
  const uint32_t number = partition.PartitionNumber;
  switch (partition.SignatureType) {
    case SIGNATURE_TYPE_MBR:
      return Formatted(u"HD(Part%d,Sig%08X)", number,
                       ReadAt<uint32_t>(partition.Signature, 0).value_or(0));
    case SIGNATURE_TYPE_GUID:
      return Formatted(u"HD(Part%d,Sig%g)", number,
                       ReadAt<EFI_GUID>(partition.Signature, 0).value_or(kZeroGuid));
    default:
      return Formatted(u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, partition.MBRType,
                       partition.SignatureType);
  }
}

WideString MediaText(const DevicePathNode& node) {
  switch (node.SubType) {
    case MEDIA_HARDDRIVE_DP:
      return PartitionText(Fields<HARDDRIVE_DEVICE_PATH>(node));
    case MEDIA_CDROM_DP:
      return Formatted(u"CDROM(Entry%x)\\", uint32_t{Fields<CDROM_DEVICE_PATH>(node).BootEntry});
    case MEDIA_VENDOR_DP:
      return VendorText(u"VenMedia", node);
    case MEDIA_FILEPATH_DP:
      return ByteReader{node.Data()}.ReadWideString();
    default:
      return OtherText(node);
  }
}

WideString NodeText(const DevicePathNode& node) {
  switch (node.Type) {
    case HARDWARE_DEVICE_PATH:
      return HardwareText(node);
    case MESSAGING_DEVICE_PATH:
      return MessagingText(node);
    case MEDIA_DEVICE_PATH:
      return MediaText(node);
    case ACPI_DEVICE_PATH:
    case END_DEVICE_PATH_TYPE:
      return {};
    case kOldInstanceSeparator:
      return WideString::Copy(u"|");
    default:
      return OtherText(node);
  }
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

WideString DevicePathToDisplayText(DevicePathView path) {
  WideString text = WideString::Allocate(0);
  for (const DevicePathNode node : path) {
    if (!text.Append(NodeText(node))) return {};
    text.Truncate(kMaxTextLength);
  }
  return text;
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
