/*
 * Reads boot order data made of consecutive groups, and rebuilds the default data with its groups
 * in the stored sequence. MergeDefaultLegacyOrder walks the stored variable with ReadLegacyGroup,
 * finds the default group of the same kind and appends its bytes. The result is complete or empty,
 * never partial.
 */
#include "engine/legacy_order.h"

#include "engine/bbs_table.h"
#include "platform/variable.h"

namespace {

bool StartsWithUsbDevice(ByteSpan order, const LegacyGroup& group, const BbsInfo& bbs) {
  // The first entry speaks for the whole group; an empty group counts as not on USB.
  if (group.Count == 0) return false;
  const DevicePathView path = bbs.PathOf(group.Entry(order, 0));
  return path.Find(MESSAGING_DEVICE_PATH, MSG_USB_DP) ||
         path.Find(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP) ||
         path.Find(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP);
}

// Hard disks come in two groups of the same type: those on USB and the others.
std::optional<LegacyGroup> FindDefaultGroup(ByteSpan defaults, uint32_t deviceType, bool isUsb,
                                            const BbsInfo& bbs) {
  for (size_t offset = 0; const auto group = ReadLegacyGroup(defaults, offset);
       offset = group->End()) {
    if (group->DeviceType != deviceType) continue;
    // For other device types isUsb is ignored and the first group of the type is taken.
    if (deviceType != BBS_TYPE_HARDDRIVE || StartsWithUsbDevice(defaults, *group, bbs) == isUsb) {
      return group;
    }
  }
  return std::nullopt;
}

}  // namespace

uint16_t LegacyGroup::Entry(ByteSpan order, size_t position) const {
  // Data that ends too early reads as 0, which is also a possible entry, so callers should keep
  // the position below Count.
  return ReadAt<uint16_t>(order, EntryOffset(position)).value_or(0);
}

void LegacyGroup::SetEntry(MutableByteSpan order, size_t position, uint16_t entry) const {
  WriteAt(order, EntryOffset(position), entry);
}

std::optional<LegacyGroup> ReadLegacyGroup(ByteSpan order, size_t offset) {
  const auto header = ReadAt<LEGACY_GROUP_HEADER>(order, offset);
  // Length counts its own two bytes. A smaller value would make the subtraction for Count wrap
  // around.
  if (!header || header->Length < sizeof(header->Length)) return std::nullopt;
  // A Length of 6 gives a size of 4 + 6 = 10 and a Count of (10 - 6) / 2 = 2.
  const size_t size = sizeof(header->DeviceType) + header->Length;
  if (!Slice(order, offset, size)) return std::nullopt;
  return LegacyGroup{.DeviceType = header->DeviceType,
                     .Offset = offset,
                     .Size = size,
                     .Count = (size - sizeof(LEGACY_GROUP_HEADER)) / sizeof(uint16_t)};
}

ByteBuffer MergeDefaultLegacyOrder(ByteSpan defaults) {
  const auto bbs = GetBbsInfo();
  if (!bbs) return {};
  const ByteBuffer current = ReadVariableToPool(kLegacyDevOrderName, kLegacyDevOrderGuid);
  if (current.size() != defaults.size()) return {};

  ByteBuffer merged;
  for (size_t offset = 0; const auto group = ReadLegacyGroup(current, offset);
       offset = group->End()) {
    const auto match = FindDefaultGroup(defaults, group->DeviceType,
                                        StartsWithUsbDevice(current, *group, *bbs), *bbs);
    // A group with another number of entries means that the defaults describe other devices, so
    // the whole merge is given up.
    if (!match || match->Size != group->Size || !merged.AppendAll(match->Bytes(defaults)))
      return {};
  }
  // The walk also stops at a malformed group; the total then falls short and the result is
  // dropped.
  return merged.size() == current.size() ? std::move(merged) : ByteBuffer{};
}
