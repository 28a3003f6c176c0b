// EDID Discovered for QEMU's displays, which OVMF leaves without one.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// Describes a panel whose native resolution is the one that the display has come up in.
EFI_STATUS InstallPanelEdid();

}  // namespace board
