// What POST needs from the layers above it, which define these functions.
#pragma once

// RunGraphicalSetup is declared there, as the engine calls it too.
#include "engine/upcalls.h"

// Defined in setupapp/.

// What must precede the first sight of setup or of a boot menu: above all the password check.
// Only the first call does anything.
void BeginSetupEntry();

// Said before the first write of a save and after its last. Nothing of ours runs while the firmware
// writes, and on a store that is nearly full one write can take it most of a minute, so the screen
// has to say beforehand what the machine is waiting for. Calls nest.
void BeginSaveWrites();
void EndSaveWrites();

// Defined in update/.

// Ends what the flash utility keeps while setup runs: the internet update's connection.
void CloseFlashUpdateUtility();
