// Puts the board's setup menus into the HII database and answers their callbacks.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// Also creates the settings that the menus edit. It must run before the driver starts, which reads
// those settings at once.
EFI_STATUS PublishForms();

}  // namespace board
