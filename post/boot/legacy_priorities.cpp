#include "post/boot/legacy_priorities.h"

#include "platform/variable.h"
#include "post/boot/legacy_groups.h"

namespace {

// Hands out the priorities from `next` on, to the enabled devices of the groups among `options`.
void RankGroups(const BbsInfo& bbs, std::span<const uint16_t> options, uint16_t next) {
  const ByteBuffer order = ReadVariableToPool(kLegacyDevOrderName, kLegacyDevOrderGuid);
  for (const uint16_t number : options) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (!option || option->LegacyDevices.empty()) continue;
    const auto group = ReadLegacyGroup(order, option->LegacyDevOrderOffset);
    if (!group) continue;

    for (const LEGACY_DEVICE& listed : option->LegacyDevices) {
      BBS_TABLE* device = bbs.Find(listed.BbsIndex);
      if (device && !FindLegacyEntry(*group, order, listed.BbsIndex)) {
        device->BootPriority = BBS_DO_NOT_BOOT_FROM;
      }
    }
    for (size_t position = 0; position < group->Count; ++position) {
      const uint16_t entry = group->Entry(order, position);
      BBS_TABLE* device = IsLegacyEntryDisabled(entry) ? nullptr : bbs.Find(entry);
      if (device && device->BootPriority != 0 && device->BootPriority != BBS_DO_NOT_BOOT_FROM) {
        device->BootPriority = next++;
      }
    }
  }
}

void ClearRanks(const BbsInfo& bbs) {
  for (BBS_TABLE& device : bbs.Devices) {
    if (device.BootPriority < BBS_DO_NOT_BOOT_FROM) device.BootPriority = BBS_UNPRIORITIZED_ENTRY;
  }
}

}  // namespace

void PrepareLegacyBootPriorities(std::span<const uint16_t> options) {
  const auto bbs = GetBbsInfo();
  if (!bbs) return;
  ClearRanks(*bbs);
  RankGroups(*bbs, options, 0);
}

EFI_STATUS SelectLegacyBootDevice(const BOOT_OPTION& group, size_t position) {
  const auto bbs = GetBbsInfo();
  if (!bbs || position >= group.LegacyDevices.size()) return EFI_NOT_FOUND;
  BBS_TABLE* chosen = bbs->Find(group.LegacyDevices[position].BbsIndex);
  if (!chosen) return EFI_NOT_FOUND;

  ClearRanks(*bbs);
  chosen->BootPriority = 0;
  RankGroups(*bbs, ReadOptionOrder(kBootOrderName).value_or(OptionOrder{}), 1);
  // The ranking bars disabled devices, but the user has asked for this one.
  chosen->BootPriority = 0;
  return EFI_SUCCESS;
}
