#include "post/boot/devices.h"

#include "engine/variables/cache.h"
#include "engine/variables/orders.h"
#include "post/boot/legacy_groups.h"

namespace {

size_t CountDevices(const BOOT_OPTION& option) {
  return IsLegacyGroup(option) ? option.LegacyDevices.size() : 1;
}

// Every option once: those that the pending BootOrder names, then the rest.
OptionOrder OptionsInMenuOrder() {
  const auto order = CompleteOrder(GetVariableCachedOrStored(kBootOrderVariable), gBootOptions);
  return order ? ParseOptionOrder(*order).value_or(OptionOrder{}) : OptionOrder{};
}

// Visits each device in menu order until `visit` returns false. The order is completed once.
template <typename Visit>
void VisitBootDevices(Visit visit) {
  for (const uint16_t number : OptionsInMenuOrder()) {
    BOOT_OPTION* option = FindBootOption(number);
    for (size_t position = 0; position < CountDevices(*option); ++position) {
      if (!visit(BootDevice{option, position})) return;
    }
  }
}

std::u16string_view NameOf(const BootDevice& device) {
  const BOOT_OPTION& option = *device.Option;
  return IsLegacyGroup(option) ? option.LegacyDevices[device.Position].Name : option.Description;
}

}  // namespace

uint16_t CountBootDevices() {
  size_t count = 0;
  for (const BOOT_OPTION& option : gBootOptions) count += CountDevices(option);
  return static_cast<uint16_t>(count);
}

std::optional<BootDevice> FindBootDevice(size_t index) {
  std::optional<BootDevice> found;
  VisitBootDevices([&](const BootDevice& device) {
    if (index-- == 0) found = device;
    return !found;
  });
  return found;
}

std::u16string_view GetBootDeviceName(size_t index) {
  const auto device = FindBootDevice(index);
  return device ? NameOf(*device) : std::u16string_view{};
}

EFI_STATUS ListBootDeviceNames(Vector<WideString>& names) {
  Vector<WideString> list;
  bool complete = true;
  VisitBootDevices([&](const BootDevice& device) {
    complete = list.Append(WideString::Copy(NameOf(device)));
    return complete;
  });
  if (!complete) return EFI_OUT_OF_RESOURCES;
  names = std::move(list);
  return EFI_SUCCESS;
}

bool IsBootDeviceDisabled(size_t index, OrderState state) {
  const auto device = FindBootDevice(index);
  if (!device) return false;
  const BOOT_OPTION& option = *device->Option;
  return IsLegacyGroup(option) ? IsLegacyDeviceDisabled(option, device->Position, state)
                               : IsBootOptionDisabled(option, state);
}

bool IsBootOptionDisabled(const BOOT_OPTION& option, OrderState state) {
  if (state == OrderState::Saved) return !option.IsActive();
  const auto pending = ParseOptionOrder(GetVariableCachedOrStored(kBootOrderVariable));
  return !pending || !pending->Contains(option.Number);
}

bool IsLegacyDeviceDisabled(const BOOT_OPTION& group, size_t position, OrderState state) {
  if (IsBootOptionDisabled(group, state)) return true;
  const ByteBuffer order = GetVariableCachedOrStored(kLegacyDevOrderVariable);
  const auto entries = ReadLegacyGroup(order, group.LegacyDevOrderOffset);
  if (!entries || position >= std::min(entries->Count, group.LegacyDevices.size())) return true;
  if (state == OrderState::Saved) return IsLegacyEntryDisabled(entries->Entry(order, position));
  return !FindLegacyEntry(*entries, order, group.LegacyDevices[position].BbsIndex);
}
