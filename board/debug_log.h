// Writes status codes and debug text to QEMU's debug port, and so to debug.log.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// Listens to the firmware's status code router until boot services end.
EFI_STATUS StartDebugLog();

}  // namespace board
