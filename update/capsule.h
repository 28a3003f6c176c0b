// The update capsule that the early boot phase has left in memory.
#pragma once

#include "platform/bytes.h"

// The BIOS image of the first capsule that holds one; empty when none does.
ByteSpan FindUpdateCapsule();
