// Builds the legacy groups when the options are loaded.
#include "platform/variable.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/legacy_layout.h"
#include "post/boot/legacy_names.h"
#include "post/boot/options.h"

namespace {

// A device that cannot be identified stays disabled.
bool IsDeviceInDisabledDevs(DevicePathView device, ByteSpan disabledDevs) {
  if (!device.IsValid()) return true;
  for (ByteSpan rest = disabledDevs;;) {
    const DevicePathView path{rest};
    if (!path.IsValid()) return false;
    if (path == device) return true;
    rest = rest.subspan(path.Bytes().size());
  }
}

// Where two groups have the same type, an option names its first device in a second path.
bool BbsGroupBelongsToOption(const BOOT_OPTION& option, DevicePathView firstDevice) {
  const ByteSpan second = ByteSpan{option.DevicePath}.subspan(option.Path().Bytes().size());
  if (second.empty() || !firstDevice.IsValid() || DevicePathView{second} == firstDevice)
    return true;
  const auto node = firstDevice.First();
  return node && node->Type == GetLegacyDeviceType(option);
}

// Enables the devices that the user did not disable, and moves the others behind them.
void NormalizeGroup(const BbsInfo& bbs, ByteSpan disabledDevs, const LegacyGroup& group,
                    MutableByteSpan order) {
  size_t enabled = 0;
  for (size_t position = 0; position < group.Count; ++position) {
    const uint16_t entry = group.Entry(order, position);
    if (IsLegacyEntryDisabled(entry) && group.DeviceType != BBS_TYPE_EMBEDDED_NETWORK &&
        IsDeviceInDisabledDevs(bbs.PathOf(entry), disabledDevs)) {
      continue;
    }
    group.SetEntry(order, position, group.Entry(order, enabled));
    group.SetEntry(order, enabled++, entry & kLegacyEntryIndexMask);
  }
}

class GroupBuilder {
 public:
  GroupBuilder(const BbsInfo& bbs, ByteSpan stored, ByteSpan disabledDevs)
      : Bbs_(bbs), Stored_(stored), DisabledDevs_(disabledDevs) {}

  // False when a group is corrupt or memory ran out.
  bool Add(BOOT_OPTION& option) {
    if (!IsLegacyGroup(option)) return BootOrder_.Append(option.Number);
    for (size_t offset = 0; offset < Stored_.size();) {
      const auto group = ReadLegacyGroup(Stored_, offset);
      if (!group) return false;
      if (Matches(*group, option)) return Take(*group, option);
      offset = group->End();
    }
    return true;
  }

  // Returns the number of groups.
  size_t Write(uint32_t attributes) {
    WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, attributes, Layout_.Commit());
    WriteOptionOrder(kBootOrderName, BootOrder_);
    return Layout_.GroupCount();
  }

 private:
  bool Matches(const LegacyGroup& group, const BOOT_OPTION& option) const {
    return group.Count > 0 && group.DeviceType == GetLegacyDeviceType(option) &&
           !Taken_.Contains(group.Offset) &&
           BbsGroupBelongsToOption(option, Bbs_.PathOf(group.Entry(Stored_, 0)));
  }

  bool Take(const LegacyGroup& stored, BOOT_OPTION& option) {
    const auto group = Layout_.Add(option, stored, Stored_);
    if (!group || !Taken_.Append(stored.Offset) || !option.LegacyDevices.Resize(group->Count)) {
      return false;
    }
    NormalizeGroup(Bbs_, DisabledDevs_, *group, Layout_.Order());
    for (size_t position = 0; position < group->Count; ++position) {
      const uint16_t index = group->Entry(Layout_.Order(), position) & kLegacyEntryIndexMask;
      option.LegacyDevices[position] = {index, NameLegacyDevice(Bbs_, index)};
    }
    return BootOrder_.Append(option.Number);
  }

  BbsInfo Bbs_;
  ByteSpan Stored_;
  ByteSpan DisabledDevs_;
  Vector<size_t> Taken_;  // The offsets of the stored groups that have their option.
  LegacyLayout Layout_;
  OptionOrder BootOrder_;
};

// The number of groups; nothing when the build was given up.
std::optional<size_t> RebuildGroups(const BbsInfo& bbs) {
  uint32_t attributes = 0;
  const ByteBuffer stored =
      ReadVariableToPool(kLegacyDevOrderName, kLegacyDevOrderGuid, &attributes);
  const auto bootOrder = ReadOptionOrder(kBootOrderName);
  if (stored.empty() || !bootOrder || bootOrder->empty()) return 0;

  // To go on without this list would enable every device for good.
  ByteBuffer disabledDevs;
  const EFI_STATUS status = GetVariableAlloc(kDisabledDevsName, kBootManagerGuid, disabledDevs);
  if (EFI_ERROR(status) && status != EFI_NOT_FOUND) return std::nullopt;

  GroupBuilder builder{bbs, stored, disabledDevs};
  for (const uint16_t number : *bootOrder) {
    BOOT_OPTION* option = FindBootOption(number);
    if (option && !builder.Add(*option)) return std::nullopt;
  }
  return builder.Write(attributes);
}

}  // namespace

void BuildLegacyGroups() {
  const auto bbs = GetBbsInfo();
  if (!bbs) return;
  const auto groups = RebuildGroups(*bbs);
  if (!groups) {
    for (BOOT_OPTION& option : gBootOptions) option.LegacyDevices.Clear();
    return;
  }
  WriteVariable(u"LegacyDev", kLegacyDevOrderGuid, kVolatileBootOnly,
                BytesOf(static_cast<uint16_t>(*groups)));
  WriteVariable(u"LegacyGroup", kLegacyDevOrderGuid, kVolatileBootOnly, BytesOf(uint16_t{0}));
}
