// The system table and its two service tables: the image's only way to the firmware.
#pragma once

#include "platform/uefi/system_table.h"

extern constinit EFI_HANDLE gImageHandle;
extern constinit EFI_SYSTEM_TABLE* gST;
extern constinit EFI_BOOT_SERVICES* gBS;
extern constinit EFI_RUNTIME_SERVICES* gRT;

// Stores the arguments of an image's entry point. Nothing else in platform/ works before it. Under
// a system table other than the last, it first runs every ForgetWithFirmware.
void InitPlatform(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);

// Has InitPlatform run `forget` when it is given another firmware, whose protocols and handles may
// lie elsewhere: for a global that keeps what the firmware gave, such as a protocol located once.
// The driver's globals outlive the firmware in a host test, which starts several in one process.
// Registering the same function again does nothing; false when there is no room for it.
bool ForgetWithFirmware(void (*forget)());

// The table that the firmware lists under `guid`, or null.
void* FindConfigurationTable(const EFI_GUID& guid);

// After a change to the system table or to a table of services.
void RefreshTableCrc(EFI_TABLE_HEADER& table);
