// Setup's list of the drivers that report their health, and repairing their controllers.
#pragma once

#include <cstddef>

#include "platform/device_path.h"
#include "platform/text.h"
#include "platform/uefi/base.h"

struct SETUP_CONTROL;

// The name and the overall health of a driver; null when there is no such driver.
WideString BuildDriverHealthEntryText(size_t driver);

// Selects a driver: lists its controllers, and tells the forms how many there are.
EFI_STATUS UpdateDriverHealthCount(size_t driver);

// The name and the present health of an entry of that list; null when it cannot be read.
WideString GetHealthControllerName(size_t entry);

// Does what the entry's health calls for. Where the driver has a form for that, `control` is made
// to lead to it.
void RepairHealthController(SETUP_CONTROL& control, size_t entry);

// Has the device on a boot option's path repaired. Success means that it is healthy now.
EFI_STATUS RepairBootDeviceController(DevicePathView path);
