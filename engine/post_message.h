// Messages through the installed POST services, so that they are graphical while setup runs.
#pragma once

#include "platform/uefi/base.h"

// A box with an OK button. `title` may be null.
EFI_STATUS ShowNotice(const char16_t* title, const char16_t* text);

// A box with OK and Cancel; true for OK.
bool AskToProceed(const char16_t* title, const char16_t* text);
