// Glyphs for the text console. OVMF has only Latin ones, and the POST dialogs speak nine languages.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// Adds a simple font with the other characters of the translations to the HII database. It has to
// be there before the driver measures any text, as the driver remembers each glyph's width.
EFI_STATUS PublishConsoleFont();

}  // namespace board
