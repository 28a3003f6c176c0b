// The parts of the screen that answer to the pointer, and the commands that the legend offers.
#pragma once

#include "textui/app/bindings.h"
#include "textui/input_source.h"

// EFI_UNSUPPORTED outside every zone.
EFI_STATUS RunClickZone(TM_APPLICATION& application, const TextPointerEvent& pointer);

// These suit key bindings and exit actions too. All but the first ask the user before they act.
void ShowGeneralHelp(TM_APPLICATION& application);
void LoadPreviousValues(TM_APPLICATION& application);
void LoadOptimizedDefaults(TM_APPLICATION& application);
void SaveAndExit(TM_APPLICATION& application);
void ExitWithoutSaving(TM_APPLICATION& application);
