#include "post/boot/legacy_priorities.h"

#include "platform/variable.h"
#include "post/boot/legacy_groups.h"

namespace {

// How a walk over the groups treats what the boot menu's choice has already ranked.
enum class RankRule {
  // Booting an option: every enabled device that is neither first nor barred gets the next rank,
  // and a damaged group is passed over.
  EveryEnabled,
  // Booting one chosen device: only devices still unranked get a rank, and a damaged group ends
  // the walk.
  OnlyUnranked,
};

bool TakesRank(uint16_t priority, RankRule rule) {
  if (rule == RankRule::OnlyUnranked) return priority == BBS_UNPRIORITIZED_ENTRY;
  return priority != 0 && priority != BBS_DO_NOT_BOOT_FROM;
}

// Bars the option's devices that its group no longer lists.
void BarUnlisted(const BbsInfo& bbs, const BOOT_OPTION& option, const LegacyGroup& group,
                 ByteSpan order) {
  for (const LEGACY_DEVICE& listed : option.LegacyDevices) {
    BBS_TABLE* device = bbs.Find(listed.BbsIndex);
    if (device && !FindLegacyEntry(group, order, listed.BbsIndex)) {
      device->BootPriority = BBS_DO_NOT_BOOT_FROM;
    }
  }
}

// Hands out the priorities from `next` on, to the enabled devices of the groups among `options`.
void RankGroups(const BbsInfo& bbs, std::span<const uint16_t> options, uint16_t next,
                RankRule rule) {
  const ByteBuffer order = ReadVariableToPool(kLegacyDevOrderName, kLegacyDevOrderGuid);
  for (const uint16_t number : options) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (!option || option->LegacyDevices.empty()) continue;
    const auto group = ReadLegacyGroup(order, option->LegacyDevOrderOffset);
    if (!group && rule == RankRule::OnlyUnranked) return;
    if (!group) continue;

    BarUnlisted(bbs, *option, *group, order);
    for (size_t position = 0; position < group->Count; ++position) {
      const uint16_t entry = group->Entry(order, position);
      BBS_TABLE* device = IsLegacyEntryDisabled(entry) ? nullptr : bbs.Find(entry);
      if (device && TakesRank(device->BootPriority, rule)) device->BootPriority = next++;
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
  RankGroups(*bbs, options, 0, RankRule::EveryEnabled);
}

EFI_STATUS SelectLegacyBootDevice(const BOOT_OPTION& group, size_t position) {
  const auto bbs = GetBbsInfo();
  if (!bbs || position >= group.LegacyDevices.size()) return EFI_NOT_FOUND;
  BBS_TABLE* chosen = bbs->Find(group.LegacyDevices[position].BbsIndex);
  if (!chosen) return EFI_NOT_FOUND;

  ClearRanks(*bbs);
  chosen->BootPriority = 0;
  RankGroups(*bbs, ReadOptionOrder(kBootOrderName).value_or(OptionOrder{}), 1,
             RankRule::OnlyUnranked);
  return EFI_SUCCESS;
}
