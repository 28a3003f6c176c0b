// Puts the firmware's version and year into the setup title and the version line.
#pragma once

// Fills in the version line in every language. Filling it in again changes nothing.
// UpdateVersionAndTitleStrings of engine/upcalls.h does the title as well.
void UpdateVersionString();
