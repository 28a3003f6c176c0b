// The list of changed settings that is shown before they are saved, and its record in the
// BiosEventLog variable.
#pragma once

#include "platform/uefi/base.h"

// Of that variable, and of those that hold the favourites.
inline constexpr EFI_GUID kSetupToolsGuid{
    0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};

// Copies every cached variable, for the list to compare with, and starts an empty log. Once a run,
// when the cache has been loaded.
void TakeVariableSnapshot();
void ReleaseChangeLog();

// Carries out one of setup's saves, and records it: the log then holds the changes that the
// stores took, at the time of the save, and the list counts on from what the stores hold, so that
// it names only what is still to be saved. A save that wrote nothing (EFI_ABORTED) leaves both.
EFI_STATUS SaveAndRecord(EFI_STATUS (*save)());

// "Save & reset", with the list. Ok saves and ends the run.
void ShowSaveChangesPage();

// Shows what the last save recorded.
void OnLastModifiedButton();
