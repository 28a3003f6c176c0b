// Gives a new board its settings, and keeps the image that "Load Optimized Defaults" reads.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// Stored values are kept; a boot that finds everything in place writes nothing. Every variable is
// tried, and the first failure is returned.
EFI_STATUS CreateDefaultSettings();

}  // namespace board
