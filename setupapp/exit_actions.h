// Saving, discarding, loading defaults and leaving. None acts before the user has confirmed it.
#pragma once

#include <cstdint>

#include "engine/questions/access_rights.h"
#include "engine/upcalls.h"
#include "post/boot/setup_boots.h"

// Returns at once, with the question on the screen. An unknown code does nothing.
void RunExitAction(ExitAction action);

// Ok saves and resets.
void ConfirmSaveAndReset();

// Asks the rule of every boot from setup. Where settings wait for a reset, offers to save them and
// reset; nothing boots then.
bool MayBootNow(LeaveTarget target);
// Ok discards the changes and shows the front page.
void ConfirmLeaveSettings();

// Writes all that a run leaves behind: the start page's choices, the settings, the favourites and
// the front page's order. On false the user has been told why, and setup must go on.
[[nodiscard]] bool SaveSettingsForExit();
