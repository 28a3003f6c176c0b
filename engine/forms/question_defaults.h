// Reads the default values out of a question's opcodes.
#pragma once

#include "engine/tables/records.h"

// Sets the control's defaults, each at the width of the question, or marks them as computed.
// False without memory.
[[nodiscard]] bool ScanQuestionDefaults(SETUP_CONTROL& control);
