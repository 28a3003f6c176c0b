// What a single opcode must hold to be taken in.
#pragma once

#include "engine/ifr/package.h"

// As many characters as the name of a setup variable can have.
inline constexpr size_t kMaxVariableNameLength = 39;

// Whether the opcode is long enough for its own fields, in the shortest form that UEFI allows.
bool IsWellFormed(IfrOp op);
