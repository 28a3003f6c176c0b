// What a link does that is a special control: boot a device, leave setup, or choose the item that
// its form is to show.
#pragma once

#include "engine/tables/records.h"

// True when that is all there is to the link. Otherwise it is to be followed, possibly to a new
// destination.
bool RunNodeAction(SETUP_CONTROL& link);

// Says why a program that setup was to start did not start: refused by Secure Boot, or found
// nowhere.
void TellNothingStarted(EFI_STATUS status);
