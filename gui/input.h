// Turns what the keyboard and the pointer report into calls on the registered listeners.
#pragma once

// Each reads once, and returns whether there was something to dispatch.
bool PollKeys();
bool PollPointer();

// Maps CUiState::LastKey to an action and hands that to the key listeners.
void DispatchKey();
