// Finds the settings that differ from what they were when setup was entered.
#pragma once

#include "engine/variables/cache_entry.h"
#include "platform/text.h"

// One line for each, as "Prompt [old]->[new]"; none twice. Every form set's questions count, and
// each place of the boot order whose option changed. `snapshot` is a copy of the variable cache;
// an entry that it lacks is read from its store. Without memory the list ends early.
Vector<WideString> BuildChangeList(VariableCache& snapshot);
