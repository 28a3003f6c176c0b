// Console Control, which OVMF does not have.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// The last protocol that the driver waits for: the POST screen starts within this call, and may ask
// for a password. So the keyboard must work by now.
EFI_STATUS InstallConsoleControl();

}  // namespace board
