// Questions about the hardware that the board's pages ask.
#pragma once

#include "platform/device_path.h"

bool IsCpuFamily17Model08();

// A chipset controller whose connectors the board does not label.
inline constexpr uint32_t kUnlabelledChipsetSataId = 0x43BD1022;

// `id` has the PCI vendor in its low half and the device in its high half.
bool IsChipsetSataController(size_t device, size_t function, uint32_t id);

// Whether the path leads through a SATA or NVM Express controller other than the chipset's own.
bool IsSataOrNvmeController(DevicePathView path);
