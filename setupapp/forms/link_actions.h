// What a link does that is a special control: boot a device, leave setup, or choose the item that
// its form is to show.
#pragma once

#include "engine/tables/records.h"

// True when that is all there is to the link. Otherwise it is to be followed, possibly to a new
// destination.
bool RunNodeAction(SETUP_CONTROL& link);

// Starts the program that a special control names, where the user may, and says why when it did
// not start: refused by Secure Boot, or found nowhere.
void LaunchFile(const SETUP_SPECIAL_CONTROL& record);
