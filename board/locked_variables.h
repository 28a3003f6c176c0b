// The two global variables that are a board's to write, but that OVMF has written and locked.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// Offers the driver's nine languages in PlatformLangCodes. Where that variable is locked, the board
// answers for it, and accepts the driver's OsIndicationsSupported, until boot services end.
EFI_STATUS PublishLanguageCodes();

}  // namespace board
