// How deep the stack of boot services has been used: its free part is painted with a pattern, and
// the lowest word that no longer holds it marks the deepest use. Firmware gives about 128 KiB.
#pragma once

#include <cstddef>

// Paints the stack below the caller, first taking in how deep it has been used so far. Without a
// stack HOB, or on another stack than the one that it describes, it does nothing.
void PaintUnusedStack();

// In bytes from the top of the stack, the most that has been used since the first paint; zero
// when nothing was painted.
size_t DeepestStackUse();

// The whole stack, in bytes; zero when the firmware does not describe it.
size_t StackSize();
