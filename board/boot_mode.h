// The two special boot modes, flash update and recovery, in which the board asks for setup and
// setup opens the update utility.
//
// An operating system asks for them through OsIndications, as UEFI lays down: for recovery with bit
// 6, and for an update with bit 2 and a capsule in \EFI\UpdateCapsule on any volume.
#pragma once

namespace board {

// Takes up any such request, and publishes a HOB list that says what came of it.
void ChooseBootMode(bool activeImageDamaged);

}  // namespace board
