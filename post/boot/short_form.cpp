#include "post/boot/short_form.h"

#include <limits>

#include "platform/protocol.h"
#include "platform/uefi/image.h"
#include "platform/uefi/storage.h"
#include "platform/uefi/usb.h"
#include "post/boot/image_loader.h"

namespace {

std::optional<HARDDRIVE_DEVICE_PATH> AsPartition(const std::optional<DevicePathNode>& node) {
  if (!node || !node->Is(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP)) return std::nullopt;
  return node->As<HARDDRIVE_DEVICE_PATH>();
}

bool IsSamePartition(const HARDDRIVE_DEVICE_PATH& a, const HARDDRIVE_DEVICE_PATH& b) {
  return a.PartitionNumber == b.PartitionNumber && a.SignatureType == b.SignatureType &&
         SameBytes(a.Signature, b.Signature);
}

// All ones stands for any value.
template <std::unsigned_integral T>
bool MatchesField(T wanted, T actual) {
  return wanted == std::numeric_limits<T>::max() || wanted == actual;
}

bool MatchesClass(const USB_CLASS_DEVICE_PATH& node, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  return MatchesField(node.VendorId, device.IdVendor) &&
         MatchesField(node.ProductId, device.IdProduct) &&
         MatchesField(node.DeviceClass, device.DeviceClass) &&
         MatchesField(node.DeviceSubClass, device.DeviceSubClass) &&
         MatchesField(node.DeviceProtocol, device.DeviceProtocol);
}

WideString ReadSerialNumber(EFI_USB_IO_PROTOCOL& usb, uint8_t stringIndex) {
  uint16_t* languages = nullptr;
  uint16_t size = 0;
  char16_t* text = nullptr;
  if (stringIndex == 0 || EFI_ERROR(usb.UsbGetSupportedLanguages(&usb, &languages, &size)) ||
      size == 0 || EFI_ERROR(usb.UsbGetStringDescriptor(&usb, *languages, stringIndex, &text))) {
    return {};
  }
  return WideString::Adopt(text);
}

bool MatchesSerialNumber(const DevicePathNode& node, EFI_USB_IO_PROTOCOL& usb,
                         const EFI_USB_DEVICE_DESCRIPTOR& device) {
  const auto wwid = node.As<USB_WWID_DEVICE_PATH>();
  if (!wwid || wwid->VendorId != device.IdVendor || wwid->ProductId != device.IdProduct) {
    return false;
  }
  // The standard has the number without a terminator, but some tools store one.
  const ByteSpan wanted = node.Bytes.subspan(sizeof(USB_WWID_DEVICE_PATH));
  const WideString serial = ReadSerialNumber(usb, device.StrSerialNumber);
  const ByteSpan actual = AsBytes(serial);
  return AsText(wanted).starts_with(AsText(actual)) && AllZero(wanted.subspan(actual.size()));
}

bool MatchesUsbDevice(const DevicePathNode& node, EFI_HANDLE handle) {
  auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
  EFI_USB_DEVICE_DESCRIPTOR device{};
  if (!usb || EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device))) return false;
  if (node.SubType == MSG_USB_WWID_DP) return MatchesSerialNumber(node, *usb, device);
  const auto wanted = node.As<USB_CLASS_DEVICE_PATH>();
  return wanted && MatchesClass(*wanted, device);
}

bool HoldsDefaultBootFile(EFI_HANDLE volume) {
  if (!HandleHasProtocol(volume, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) return false;
  const LoadResult trial = LoadImageAt(BuildFileDevicePath(volume, EFI_REMOVABLE_MEDIA_FILE_NAME));
  if (trial.Image) gBS->UnloadImage(trial.Image);
  return trial.Image != nullptr;
}

}  // namespace

bool IsHardDriveShortForm(DevicePathView path) {
  const auto first = path.First();
  return first && first->Is(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP);
}

DevicePath ExpandHardDriveDevicePath(DevicePathView path) {
  const auto first = path.First();
  const auto wanted = AsPartition(first);
  if (!wanted) return {};
  for (EFI_HANDLE handle : LocateHandles(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
    const auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
    const DevicePathView device = DevicePathOf(handle);
    const auto partition = AsPartition(device.Last());
    if (blocks && blocks->Media->LogicalPartition && partition &&
        IsSamePartition(*partition, *wanted)) {
      return JoinDevicePaths(device, path.After(*first));
    }
  }
  return {};
}

EFI_HANDLE FindUsbBootMedia(DevicePathView path) {
  const auto node = path.First();
  if (!node || !(node->Is(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP) ||
                 node->Is(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP))) {
    return nullptr;
  }
  for (EFI_HANDLE device : LocateHandles(EFI_USB_IO_PROTOCOL::kGuid)) {
    if (!MatchesUsbDevice(*node, device)) continue;
    for (const auto& user : GetProtocolUsers(device, EFI_DISK_IO_PROTOCOL::kGuid)) {
      if (HoldsDefaultBootFile(user.ControllerHandle)) return user.ControllerHandle;
    }
  }
  return nullptr;
}
