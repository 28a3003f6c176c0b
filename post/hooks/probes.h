// Questions about the hardware that the board's pages ask.
#pragma once

#include "platform/device_path.h"

bool IsCpuFamily17Model08();

// Whether the path leads through a SATA or NVM Express controller other than the chipset's own.
bool IsSataOrNvmeController(DevicePathView path);
