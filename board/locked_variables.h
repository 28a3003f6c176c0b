// The two global variables that are a board's to write, but that OVMF has written and locked.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// The firmware answers for this one with the user's choice, once the language codes are published.
inline constexpr char16_t kPlatformLanguageName[] = u"PlatformLang";

// Offers the driver's nine languages in PlatformLangCodes. Where that variable is locked, the board
// answers for it, and accepts the driver's OsIndicationsSupported, until boot services end.
EFI_STATUS PublishLanguageCodes();

}  // namespace board
