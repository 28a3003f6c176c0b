// The key-code protocol, on top of the firmware's Simple Text Input Ex.
#pragma once

#include "platform/keys.h"
#include "platform/uefi/base.h"

namespace board {

// Installs it on the console's input handle and on its output handle.
EFI_STATUS InstallKeyCodeInput();

// Makes a key of the on-screen keyboard the next one to be read.
void TypeKey(const KeyRecord& key);

// While locked, the protocol throws keys away.
void SetKeyboardLocked(bool locked);

}  // namespace board
