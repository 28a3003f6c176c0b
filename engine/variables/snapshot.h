// The user's own defaults: all pending values, kept together in one variable.
#pragma once

#include "platform/uefi/base.h"

EFI_STATUS SaveVariableSnapshot();
// Puts the snapshot's values back into the cache; does nothing when there is no snapshot.
void RestoreVariableSnapshot();
