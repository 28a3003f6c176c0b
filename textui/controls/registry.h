// Which class shows which kind of control.
#pragma once

#include <memory>

#include "textui/control.h"

// Gives null without memory.
using ControlFactory = std::unique_ptr<TM_CONTROL> (*)();

// Null for the kinds that get no row.
ControlFactory FindControlFactory(CONTROL_TYPE type);
