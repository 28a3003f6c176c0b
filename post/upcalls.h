// What POST needs from the layers above it, which define these functions.
#pragma once

// RunGraphicalSetup is declared there, as the engine calls it too.
#include "engine/upcalls.h"

// Defined in setupapp/.

// What must precede the first sight of setup or of a boot menu: above all the password check.
// Only the first call does anything.
void BeginSetupEntry();
