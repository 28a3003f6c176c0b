// Writes the pending settings: the options with their orders, and every other changed variable.
#pragma once

#include "engine/upcalls.h"
#include "platform/uefi/base.h"

// Attempts every write and returns the first failure; what could not be written stays pending.
// EFI_ABORTED, with nothing written, when a form's no-submit condition holds: the user has then
// been told why.
EFI_STATUS SaveChanges();

// Whether the last save's write of a driver's store made the driver change variables of its own.
bool DidLastSaveActThrough(uint32_t index);

// Tells the user of a failure of SaveChanges. Does nothing for success or EFI_ABORTED.
void ShowSaveFailure(EFI_STATUS status);
