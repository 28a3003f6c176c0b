// Deleting an option from setup. It leaves the lists at once, and NVRAM with the next save; a
// discard brings it back.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

struct SETUP_CONTROL;

// Makes a one-of of a deletion variable list the options that may be deleted, by their numbers. Its
// own first option, which deletes nothing, stays in front. False when memory is short.
[[nodiscard]] bool BuildDeletionOptions(SETUP_CONTROL& list);

// These tell the user of their success. EFI_NOT_FOUND for an unknown number, and EFI_UNSUPPORTED
// for a legacy group, which the firmware would only make again.
EFI_STATUS DeleteBootOption(uint16_t number);
EFI_STATUS DeleteDriverOption(uint16_t number);
