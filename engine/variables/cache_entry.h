// The shape of a cache of setup variables.
#pragma once

#include "platform/vector.h"

// One variable's value; empty when it has none.
using VARIABLE_CACHE_ENTRY = ByteBuffer;

// One entry for each variable of the variable list, in its order; empty until it is loaded.
using VariableCache = Vector<VARIABLE_CACHE_ENTRY>;
