// Deleting an option from setup. It leaves the lists at once, and NVRAM with the next save; a
// discard brings it back.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

// These tell the user of their success. EFI_NOT_FOUND for an unknown number, and EFI_UNSUPPORTED
// for a legacy group, which the firmware would only make again.
EFI_STATUS DeleteBootOption(uint16_t number);
EFI_STATUS DeleteDriverOption(uint16_t number);
