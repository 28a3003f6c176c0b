// The board's side of the tuning tab: the guard on the DRAM voltage, and profiles on a USB drive.
#pragma once

#include "platform/uefi/hii.h"

namespace board {

// Refuses, and tells the user why, a voltage that the overvoltage protection does not allow.
EFI_STATUS CheckDramVoltage(EFI_HII_HANDLE strings, uint16_t millivolts);

// Has setup run its profile page with this board's file format.
EFI_STATUS OpenProfilePage();

}  // namespace board
