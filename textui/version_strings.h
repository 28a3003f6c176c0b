// Puts the firmware's version and year into the setup title and the version line.
#pragma once

// Fills in the version line in every language. Filling it in again changes nothing.
void UpdateVersionString();

// The same, and the title. Declared in engine/upcalls.h as well.
void UpdateVersionAndTitleStrings();
