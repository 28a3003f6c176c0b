// What the rows with a built-in meaning do in the text-mode application.
#pragma once

#include "engine/tables/records.h"

// True when the action was all that there is to the row: a boot, or an exit action. Does nothing
// for an ordinary control, or without an application.
bool RunSpecialControlAction(SETUP_CONTROL& control);
