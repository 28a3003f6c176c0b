// Device paths as short texts for the screen.
#pragma once

#include "platform/device_path.h"
#include "platform/text.h"

// At most 512 characters; null when memory is short.
WideString DevicePathToDisplayText(DevicePathView path);

// How the device is attached, in at most 50 characters; empty when its path does not tell.
// `sataCapabilities` is word 76 of the drive's identify data, which tells a SATA drive on an ATA
// channel from a parallel one.
WideString BuildDeviceDescription(EFI_HANDLE device, uint16_t sataCapabilities = 0);
