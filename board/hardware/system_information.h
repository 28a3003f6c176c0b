// Describes the processor and the memory. The processor's name and the memory's size are the
// machine's own; the clocks are those that the saved settings ask for.
#pragma once

#include "forms/board.h"

namespace board {

void InstallSystemInformation();

// The overclocking settings as they were at power-on.
const forms::board::Overclocking& GetRunningSettings();

}  // namespace board
