// The boot devices as menus list them: the options in the pending BootOrder, then those that it
// does not name, with each legacy group standing for its devices. One index serves the name, the
// state and the launch, so that the device that boots is the one whose name was chosen.
#pragma once

#include <optional>
#include <string_view>

#include "engine/boot_options.h"

struct BootDevice {
  BOOT_OPTION* Option;
  size_t Position;  // Within a legacy group; 0 for any other option.
};

// Whether a device counts as disabled by what NVRAM holds, or by the edits made in setup.
enum class OrderState : uint8_t { Saved, Pending };

uint16_t CountBootDevices();
std::optional<BootDevice> FindBootDevice(size_t index);

// Belongs to the option's record. Empty for an index past the end.
std::u16string_view GetBootDeviceName(size_t index);
// All of them, in that order, from one pass over the boot order; `names` is left as it was when
// memory runs out.
EFI_STATUS ListBootDeviceNames(Vector<WideString>& names);

// False for an index past the end.
bool IsBootDeviceDisabled(size_t index, OrderState state = OrderState::Saved);
bool IsBootOptionDisabled(const BOOT_OPTION& option, OrderState state);
bool IsLegacyDeviceDisabled(const BOOT_OPTION& group, size_t position, OrderState state);
