// Gets the image of a UEFI boot option into memory, by whichever way still works.
#pragma once

#include "platform/device_path.h"

struct LoadResult {
  EFI_STATUS Status = EFI_NOT_FOUND;
  EFI_HANDLE Image = nullptr;  // Null unless it may be started.
};

// One attempt, with the boot policy.
LoadResult LoadImageAt(DevicePathView path);

// Tries the path, the path again after a repair of its device, and the device's default boot file.
// Tells the user of each refusal by Secure Boot.
LoadResult LoadBootImage(DevicePathView path);

// The box that explains such a refusal.
void ShowSecurityViolationBox();
