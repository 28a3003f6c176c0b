// Simulated temperatures, fan speeds and voltages. They move a little at every reading, the
// processor runs cooler under a faster fan, and the supplies follow the saved settings.
#pragma once

#include "platform/uefi/base.h"

namespace board {

EFI_STATUS InstallSensors();

}  // namespace board
