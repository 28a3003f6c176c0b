// The platform's pointer protocol over QEMU's USB tablet, for which OVMF has no driver.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// Installs the protocol with or without a tablet, since setup does not open without it.
EFI_STATUS InstallTabletPointer();

}  // namespace board
