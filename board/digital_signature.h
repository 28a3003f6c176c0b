// The board's cryptography driver: the hash function that the driver's passwords and Secure Boot
// page use.
#pragma once

#include "platform/uefi/base.h"

namespace board {

EFI_STATUS InstallDigitalSignature();

}  // namespace board
