// The protocol that tells the driver the firmware's version.
#pragma once

#include "platform/uefi/base.h"

namespace board {

EFI_STATUS InstallPlatformInfo();

}  // namespace board
