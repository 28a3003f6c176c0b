// Lays the cached LegacyDevOrder out in the order of BootOrder, for a save and for the defaults.
#include "engine/upcalls.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_announcements.h"
#include "platform/variable.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/legacy_layout.h"
#include "post/boot/options.h"

namespace {

// Visits the legacy groups of the stored BootOrder that have devices. False when the walk broke
// off: at a number without an option, or because `visit` said so.
template <typename Visitor>
bool ForEachOrderedGroup(Visitor visit) {
  // An unreadable order counts as broken off, but an empty one counts as complete, which is why
  // callers also look at GroupCount(). Options without devices are passed over and do not end the
  // walk.
  const auto order = ReadOptionOrder(kBootOrderName);
  return order && std::ranges::all_of(*order, [&](uint16_t number) {
           BOOT_OPTION* option = FindBootOption(number);
           return option && (option->LegacyDevices.empty() || visit(*option));
         });
}

// Replaces the markers of a group with the devices that it no longer lists, and notes their paths.
void RestoreDisabledDevices(const BbsInfo& bbs, const BOOT_OPTION& option, const LegacyGroup& group,
                            MutableByteSpan order, ByteWriter& disabledPaths) {
  // Moves only forward, so that each marker is used once. With entries 3, marker, 5, marker and
  // devices 3, 4, 5, 6, device 4 goes to slot 1 and device 6 to slot 3, both with the disabled
  // flag.
  size_t slot = 0;
  for (const LEGACY_DEVICE& device : option.LegacyDevices) {
    if (FindLegacyEntry(group, order, device.BbsIndex)) continue;
    while (slot < group.Count && !IsLegacyEntryDisabled(group.Entry(order, slot))) ++slot;
    // The path is noted even when no marker is left for the device.
    if (slot < group.Count) group.SetEntry(order, slot++, device.BbsIndex | kLegacyEntryDisabled);
    disabledPaths.WriteBytes(bbs.PathOf(device.BbsIndex).Bytes());
  }
}

EFI_STATUS StoreLegacyOrder(ByteSpan order, ByteSpan disabledPaths) {
  uint32_t attributes = 0;
  const ByteBuffer stored =
      ReadVariableToPool(kLegacyDevOrderName, kLegacyDevOrderGuid, &attributes);
  // Compared before the write, while the store still holds the old order; listeners hear only of a
  // real difference.
  if (!SameBytes(order, stored)) NotifyProtocolListeners(kBootOrderChangedGuid);
  // An existing variable keeps the attributes it was stored with. The paths below are written even
  // if this write fails, and the first error is the one returned.
  const EFI_STATUS orderStatus =
      UpdateVariable(kLegacyDevOrderName, kLegacyDevOrderGuid,
                     stored.empty() ? kStoredRuntime : attributes, order);
  const EFI_STATUS pathStatus =
      UpdateVariable(kDisabledDevsName, kBootManagerGuid, kStoredBootOnly, disabledPaths);
  return EFI_ERROR(orderStatus) ? orderStatus : pathStatus;
}

// Needs an option with at least one device, which ForEachOrderedGroup ensures. The first device
// identifies the group whether it is listed as enabled or with the disabled flag.
bool HoldsDevicesOf(const LegacyGroup& group, ByteSpan order, const BOOT_OPTION& option) {
  const uint16_t first = option.LegacyDevices.front().BbsIndex;
  return group.DeviceType == GetLegacyDeviceType(option) &&
         (FindLegacyEntry(group, order, first) ||
          FindLegacyEntry(group, order, first | kLegacyEntryDisabled));
}

}  // namespace

EFI_STATUS WriteLegacyDevOrder(ByteBuffer& cached) {
  const auto bbs = GetBbsInfo();
  if (!bbs || cached.empty()) return EFI_SUCCESS;

  // Two copies of the same groups: `marked` keeps the markers for the cache, `stored` gets the
  // disabled devices for NVRAM. Both grow in step and restoring changes no sizes, so the offsets
  // that marked.Commit() hands to the options fit either copy.
  LegacyLayout marked;
  LegacyLayout stored;
  ByteWriter disabledPaths;
  const bool complete = ForEachOrderedGroup([&](BOOT_OPTION& option) {
    const auto source = ReadLegacyGroup(cached, option.LegacyDevOrderOffset);
    const auto group = source ? stored.Add(option, *source, cached) : std::nullopt;
    if (group) RestoreDisabledDevices(*bbs, option, *group, stored.Order(), disabledPaths);
    return group && marked.Add(option, *source, cached);
  });
  const auto paths = disabledPaths.Finish();
  // Up to here neither the cache nor an option has changed, so each early return leaves both as
  // they were.
  if (!paths) return EFI_OUT_OF_RESOURCES;
  if (!complete) return EFI_COMPROMISED_DATA;
  if (stored.GroupCount() == 0) return EFI_SUCCESS;

  // The cache takes the new layout before the store is written, and keeps it even if the store
  // refuses.
  cached = marked.Commit();
  return StoreLegacyOrder(stored.Order(), *paths);
}

void SortLegacyDevOrderByBootOrder(VARIABLE_CACHE_ENTRY& order) {
  if (!GetBbsInfo()) return;
  LegacyLayout sorted;
  const bool complete = ForEachOrderedGroup([&](BOOT_OPTION& option) {
    // Searches from the start for each option, since the groups may lie in another order than
    // BootOrder. A damaged group gives up the whole sort, while an option without a match is
    // merely skipped. Groups that no option claims do not reach the result.
    for (size_t offset = 0; offset < order.size();) {
      const auto group = ReadLegacyGroup(order, offset);
      if (!group) return false;
      if (HoldsDevicesOf(*group, order, option))
        return sorted.Add(option, *group, order).has_value();
      offset = group->End();
    }
    return true;
  });
  if (!complete || sorted.GroupCount() == 0) return;

  // Only now may the source be replaced, as the groups were copied out of it. This changes the
  // cache alone; the stored variable is read just to decide whether listeners must be told.
  order = sorted.Commit();
  const ByteBuffer stored = ReadVariableToPool(kLegacyDevOrderName, kLegacyDevOrderGuid);
  if (!stored.empty() && !SameBytes(order, stored)) NotifyProtocolListeners(kBootOrderChangedGuid);
}
