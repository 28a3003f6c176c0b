/*
 * Answers questions about legacy boot groups by joining two sources: the boot option records, and
 * the cached LegacyDevOrder, where an option's LegacyDevOrderOffset locates its group. Names and
 * neighbours are looked up in the cache on each call, so they follow changes that are not saved
 * yet.
 */
#include "post/boot/legacy_groups.h"

#include "engine/hii/strings.h"
#include "engine/variables/cache.h"
#include "platform/protocol.h"
#include "resources/strings.h"

namespace {

// The top bit of a node's type once marked unpacked paths, and old options still carry it.
constexpr uint8_t kNodeTypeMask = 0x7F;

}  // namespace

bool IsLegacyPath(DevicePathView path) {
  const auto node = path.First();
  return node && (node->Type & kNodeTypeMask) == BBS_DEVICE_PATH && node->SubType == BBS_BBS_DP;
}

uint16_t GetLegacyDeviceType(const BOOT_OPTION& group) {
  return ReadAt<uint16_t>(group.DevicePath, offsetof(BBS_BBS_DEVICE_PATH, DeviceType))
      .value_or(BBS_TYPE_UNKNOWN);
}

EFI_STATUS LegacyBoot(DevicePathView path) {
  auto* bios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
  return bios ? bios->LegacyBoot(bios, path.get(), 0, nullptr) : EFI_NOT_FOUND;
}

std::optional<size_t> FindLegacyEntry(const LegacyGroup& group, ByteSpan order, uint16_t entry) {
  for (size_t position = 0; position < group.Count; ++position) {
    if (group.Entry(order, position) == entry) return position;
  }
  return std::nullopt;
}

// Only legacy groups count `n` down, since the path is tested first: among legacy, other, legacy,
// n = 1 picks the third option. With `n` or fewer groups, the current group stays as it was.
void SelectLegacyGroup(size_t n) {
  for (const BOOT_OPTION& option : gBootOptions) {
    if (IsLegacyGroup(option) && n-- == 0) {
      gCurrentLegacyGroup = option.Number;
      return;
    }
  }
}

WideString GetLegacyGroupName(const BOOT_OPTION& group) {
  const ByteSpan order = CachedVariable(kLegacyDevOrderVariable);
  const auto entries = ReadLegacyGroup(order, group.LegacyDevOrderOffset);
  if (!entries) return {};
  // Must come before the read of entry 0, which an empty group does not have.
  if (entries->Count == 0) return WideString::Copy(group.Description);
  const uint16_t first = entries->Entry(order, 0);
  if (IsLegacyEntryDisabled(first)) return FetchHiiString(Str::LegacyGroupDisabled);
  const auto* device = std::ranges::find(group.LegacyDevices, first, &LEGACY_DEVICE::BbsIndex);
  return WideString::Copy(device != group.LegacyDevices.end() ? device->Name : group.Description);
}

// `offset` counts bytes from the start of the whole LegacyDevOrder, not of the group. An offset
// outside the current group's entries gives nothing.
std::optional<uint16_t> GetAdjacentLegacyDevice(size_t offset, bool before) {
  const BOOT_OPTION* option = FindCurrentLegacyGroup();
  const ByteSpan order = CachedVariable(kLegacyDevOrderVariable);
  const auto group = option ? ReadLegacyGroup(order, option->LegacyDevOrderOffset) : std::nullopt;
  if (!group || offset < group->EntryOffset(0)) return std::nullopt;
  // With the first entry at byte 5, offset 9 gives (9 - 5) / 2 = position 2.
  const size_t position = (offset - group->EntryOffset(0)) / sizeof(uint16_t);
  if (position >= group->Count) return std::nullopt;

  const uint16_t own = group->Entry(order, position);
  const bool atEdge = position == (before ? 0 : group->Count - 1);
  // Decided before the neighbour is read: at position 0, `position - 1` would wrap round.
  if (atEdge || IsLegacyEntryDisabled(own)) return own;
  const uint16_t adjacent = group->Entry(order, before ? position - 1 : position + 1);
  return IsLegacyEntryDisabled(adjacent) ? own : adjacent;
}
