#include "engine/device_path_text.h"

#include "platform/format.h"

namespace {

constexpr size_t kMaxTextLength = 512;
// Old paths separate their instances with a node of this type.
constexpr uint8_t kOldInstanceSeparator = 0xFF;

// A node that is too short reads as zeros.
template <typename Node>
Node Fields(const DevicePathNode& node) {
  return node.As<Node>().value_or(Node{});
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

}  // namespace

WideString DevicePathToDisplayText(DevicePathView path) {
  WideString text = WideString::Allocate(0);
  for (const DevicePathNode node : path) {
    if (!text.Append(NodeText(node))) return {};
    text.Truncate(kMaxTextLength);
  }
  return text;
}
