// The on-screen keyboard, as a pop-up window for the graphical setup.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// Its keys arrive through the key-code protocol.
EFI_STATUS InstallScreenKeyboard();

}  // namespace board
