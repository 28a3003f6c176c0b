#include "setupapp/pages/boot_order.h"

#include <algorithm>

#include "engine/boot_options.h"
#include "setupapp/pages/front_images.h"

BootDeviceClass GetBootDeviceClass(uint16_t optionNumber) {
  const BOOT_OPTION* option = FindBootOption(optionNumber);
  const std::optional<DevicePathNode> first = option ? option->Path().First() : std::nullopt;
  if (!first) return BootDeviceClass::HardDisk;
  if (first->Is(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return BootDeviceClass::Optical;
  const auto legacy = first->As<BBS_BBS_DEVICE_PATH>();
  if (!first->Is(BBS_DEVICE_PATH, BBS_BBS_DP) || !legacy) return BootDeviceClass::HardDisk;
  switch (legacy->DeviceType) {
    case BBS_TYPE_FLOPPY:
      return BootDeviceClass::Floppy;
    case BBS_TYPE_CDROM:
      return BootDeviceClass::Optical;
    case BBS_TYPE_USB:
      return BootDeviceClass::Usb;
    default:
      return BootDeviceClass::HardDisk;
  }
}

uint16_t GetBootDeviceIcon(BootDeviceClass deviceClass) {
  FrontImage icon = FrontImage::HardDisk;
  if (deviceClass == BootDeviceClass::Floppy) icon = FrontImage::Floppy;
  if (deviceClass == BootDeviceClass::Optical) icon = FrontImage::Optical;
  if (deviceClass == BootDeviceClass::Usb) icon = FrontImage::Usb;
  return static_cast<uint16_t>(icon);
}

void PermuteBootOrder(std::span<uint16_t> order, std::span<const uint16_t> shown) {
  // Each entry is swapped into the next free position, so nothing can be lost or doubled.
  const auto isShown = [&](uint16_t entry) { return std::ranges::count(shown, entry) != 0; };
  auto free = order.begin();
  for (const uint16_t number : shown) {
    const auto entry = std::find(free, order.end(), number);
    if (entry == order.end()) continue;
    free = std::find_if(free, entry, isShown);
    std::iter_swap(free++, entry);
  }
}
