// The rule that every boot from setup asks. The text mode, which is below this layer, reaches it
// through its upcalls, where it is declared.
#pragma once

#include "textui/upcalls.h"
