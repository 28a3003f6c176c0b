// A simulated fan controller with its fans: a DC fan on the processor, a PWM fan on the first
// chassis header, and none on the second.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

namespace board {

// Offers the registers, reports the kinds of the fans, and calibrates them when asked.
EFI_STATUS InstallFanChip();

// In RPM, while the fan's sensor reads that temperature. Fans count from 0.
int32_t GetFanSpeed(size_t fan, int32_t degrees);

}  // namespace board
