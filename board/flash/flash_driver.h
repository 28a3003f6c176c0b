// The board's flash driver. One copy is resident; another travels in each image (driver/main.cpp).
#pragma once

#include "platform/uefi/base.h"

namespace board {

// Installs FLASH_PROTOCOL, once the running firmware's volume has been published.
EFI_STATUS InstallFlashDriver();

}  // namespace board
