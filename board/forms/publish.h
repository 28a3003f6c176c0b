// Puts the board's setup menus into the HII database and answers their callbacks.
#pragma once

#include <span>

#include "platform/uefi/ifr.h"

namespace board {

// Also creates the settings that the menus edit. It must run before the driver starts, which reads
// those settings at once.
EFI_STATUS PublishForms();

// One of the menus' texts in the platform's language, or in English where it has none; false when
// there is no such text, or it does not fit.
bool ReadFormText(EFI_STRING_ID id, std::span<char16_t> text);

}  // namespace board
