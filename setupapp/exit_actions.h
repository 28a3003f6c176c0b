// Saving, discarding, loading defaults and leaving. None acts before the user has confirmed it.
#pragma once

#include <cstdint>

// The codes by which the rows of the board's forms name them.
enum class ExitAction : uint16_t {
  SaveAndExit = 1,
  ExitWithoutSaving = 2,
  SaveSetupValues = 3,
  LoadPreviousValues = 4,
  LoadOptimizedDefaults = 5,
  SaveUserDefaults = 6,
  RestoreUserDefaults = 7,
  ReviewAndReset = 9,
  ResetWithoutSaving = 10,
  OpenFlashUtility = 0x27,
};

// Returns at once, with the question on the screen. An unknown code does nothing.
void RunExitAction(ExitAction action);

// Ok saves and resets.
void ConfirmSaveAndReset();
// Ok discards the changes and shows the front page.
void ConfirmLeaveSettings();

// Writes all that a run leaves behind: the start page's choices, the settings, the favourites and
// the front page's order. On false the user has been told why, and setup must go on.
[[nodiscard]] bool SaveSettingsForExit();
