// What the access level of this boot lets the user change. The board's forms name the rights, by
// the questions that they show grey or hide under the user password; they hold whatever the path
// by which a change comes: a question, a hot key, a button of a page, a profile or a driver.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

// False when the user password was typed and the board's forms give the user no exit item for the
// action with this code. An action that no item names is left to the user.
bool MayRunExitAction(uint16_t code);

// Under the user password, puts back in the variable cache each value of the board's forms that
// the user may not change: one whose every question is grey or hidden. EFI_OUT_OF_RESOURCES, with
// the cache as it was, when it cannot tell which values those are.
EFI_STATUS HoldAccessRights();
