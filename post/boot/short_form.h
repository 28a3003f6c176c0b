// Short-form device paths, which name a partition or a USB device wherever it is plugged in.
#pragma once

#include "platform/device_path.h"

// Whether the path begins at a partition instead of at the root of the machine.
bool IsHardDriveShortForm(DevicePathView path);

// The full form of such a path; null when no disk has the partition.
DevicePath ExpandHardDriveDevicePath(DevicePathView path);

// For a path that begins with a USB class or serial number: a file system of a matching device
// that holds a loadable default boot file. Else null.
EFI_HANDLE FindUsbBootMedia(DevicePathView path);
