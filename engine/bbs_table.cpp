#include "engine/bbs_table.h"

#include "engine/legacy_order.h"
#include "platform/protocol.h"

BBS_TABLE* BbsInfo::Find(uint16_t entry) const {
  const size_t index = entry & kLegacyEntryIndexMask;
  return index < Devices.size() ? &Devices[index] : nullptr;
}

DevicePathView BbsInfo::PathOf(uint16_t entry) const {
  const BBS_TABLE* device = Find(entry);
  return device ? DevicePathOf(device->Controller) : DevicePathView{};
}

std::optional<BbsInfo> GetBbsInfo() {
  auto* bios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
  uint16_t channelCount = 0;
  uint16_t deviceCount = 0;
  HDD_INFO* channels = nullptr;
  BBS_TABLE* devices = nullptr;
  if (!bios ||
      EFI_ERROR(bios->GetBbsInfo(bios, &channelCount, &channels, &deviceCount, &devices))) {
    return std::nullopt;
  }
  return BbsInfo{{devices, devices ? deviceCount : 0U}, {channels, channels ? channelCount : 0U}};
}
