// Turns the opcodes of one form into the controls of its page.
#pragma once

#include "engine/forms/stores.h"

// False without memory. The page must have its handle.
[[nodiscard]] bool ParseFormOpcodes(const Ref<IfrPackage>& package, IfrOp form, SETUP_PAGE& page,
                                    StoreRegistry& stores);

// Tells the board's own kind of check box from the ordinary one.
CONTROL_TYPE GetCheckboxControlType(IfrOp checkbox);
