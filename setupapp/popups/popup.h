// What all popups share. A popup is a page that is built when it opens and freed when it closes.
#pragma once

#include "setupapp/model/node.h"

// Shows a popup and runs a nested loop until it is closed; then frees it and shows the return page.
// Hot keys are off meanwhile.
void RunModalPopup(ELEMENT_NODE* popup, ELEMENT_NODE* focus = nullptr);

// The handler for Esc and Cancel, on any node of a popup: frees the popup and shows the return
// page, or ends the nested loop that the popup runs in.
void ClosePopup(ELEMENT_NODE& node);
