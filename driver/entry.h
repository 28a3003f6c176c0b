// The image's entry point.
#pragma once

#include "platform/uefi/system_table.h"

// Starts the driver. After a failure nothing of it is left installed, so the firmware may unload
// it.
extern "C" EFI_STATUS FoyerEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);
