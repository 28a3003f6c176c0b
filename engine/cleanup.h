// Releasing what the engine builds for a run of setup.
#pragma once

// Tells the drivers that their forms close, frees the current cache and the tables of the published
// form sets, and leaves the console blank.
void CleanupSetupEngine();
