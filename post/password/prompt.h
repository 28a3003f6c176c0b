// The dialog that asks for one of the machine's two passwords.
#pragma once

#include "engine/state.h"

// Sets and returns the level that was earned; NotGranted when all `tries` were wrong. Esc starts
// the entry again and costs no try.
AccessLevel PromptPassword(uint64_t tries);
