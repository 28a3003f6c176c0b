// The system table and its two service tables: the image's only way to the firmware.
#pragma once

#include "platform/uefi/system_table.h"

extern constinit EFI_HANDLE gImageHandle;
extern constinit EFI_SYSTEM_TABLE* gST;
extern constinit EFI_BOOT_SERVICES* gBS;
extern constinit EFI_RUNTIME_SERVICES* gRT;

// Stores the arguments of an image's entry point. Nothing else in platform/ works before it.
void InitPlatform(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);

// The table that the firmware lists under `guid`, or null.
void* FindConfigurationTable(const EFI_GUID& guid);

// After a change to the system table or to a table of services.
void RefreshTableCrc(EFI_TABLE_HEADER& table);
