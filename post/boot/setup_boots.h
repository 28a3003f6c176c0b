// The rule that every boot or reset that the user starts from the menus asks. The text mode, which
// is below this layer, reaches it through its upcalls, where it is declared.
#pragma once

#include "textui/upcalls.h"
