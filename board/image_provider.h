// Serves the graphical setup's pictures from image packages in the firmware volume.
#pragma once

#include "platform/uefi/base.h"

namespace board {

EFI_STATUS InstallImageProvider();

}  // namespace board
