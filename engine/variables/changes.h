// Saving and throwing away the user's changes.
#pragma once

#include "platform/uefi/base.h"

// Announced when changes have been thrown away.
inline constexpr EFI_GUID kChangesDiscardedGuid = {
    0xAD138458, 0xC1BF, 0x4D2A, {0xA8, 0x06, 0x6D, 0xFD, 0xA0, 0x04, 0x02, 0x4F}};

// Notes the stored language as the one that a discard goes back to. A choice of language reaches
// NVRAM at once, so every save must call this.
void RememberSavedLanguage();

// Reloads the cache from the stores. With `ask`, EFI_ABORTED when the user declines.
EFI_STATUS DiscardChanges(bool ask = false);
// Asks, then discards; true when setup is to end.
bool DiscardChangesAndExit();
// Asks, then saves and marks the reset as due; true when it saved.
bool SaveConfiguration();
