// The texts of the board's forms that come from the hardware. They read "N/A" without a source.
#pragma once

#include "platform/uefi/hii.h"

namespace board {

// The processor and memory rows of the main tab.
void ShowSystemInformation(EFI_HII_HANDLE strings);

// Renews the reading that a row of the monitor tab shows. Other questions are ignored.
void ShowSensorReading(EFI_HII_HANDLE strings, EFI_QUESTION_ID id);

}  // namespace board
