// Loads the boot and driver options from NVRAM into the records of engine/boot_options.h, and puts
// their orders right: active options first, and none left out.
#pragma once

#include <string_view>

#include "engine/boot_options.h"
#include "engine/upcalls.h"

// Of the variables BootManager and DisabledDevs.
inline constexpr EFI_GUID kBootManagerGuid{
    0xB4909CF3, 0x7B93, 0x4751, {0x9B, 0xD8, 0x5B, 0xA8, 0x22, 0x0B, 0x9B, 0xB2}};

// Options with the hidden attribute are left out of setup's lists.
inline constexpr bool gHideHiddenOptions = true;

// The records mirror NVRAM in full. Until they do, nothing may rewrite an order from them.
inline constinit bool gAllOptionsLoaded = false;

// What differs between the boot options and the driver options.
struct OptionFamily {
  std::u16string_view Prefix;
  const char16_t* OrderName;
  uint32_t OrderVariable;  // The order's index in the variable cache.
  Vector<BOOT_OPTION>& Options;
  Vector<DeletedOption>& Deleted;
  uint16_t& Marker;
};

extern const OptionFamily kBootFamily;
extern const OptionFamily kDriverFamily;

// Also loads the hot keys. When BootFlow asks to boot at once, loads only the first boot option
// and leaves the orders alone. Malformed variables are passed over and stay as they are.
EFI_STATUS LoadBootAndDriverOptions();

// Writes the volatile variables from which the forms learn how many options and devices there are.
void PublishOptionCounts();
