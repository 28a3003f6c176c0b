// What all popups share. A popup is a page that is built when it opens and freed when it closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "setupapp/model/node.h"

// Shows a popup and runs a nested loop until it is closed; then frees it and shows the return page.
// Hot keys are off meanwhile.
void RunModalPopup(ELEMENT_NODE* popup, ELEMENT_NODE* focus = nullptr);

// The handler for Esc and Cancel, on any node of a popup: frees the popup and shows the return
// page, or ends the nested loop that the popup runs in.
void ClosePopup(ELEMENT_NODE& node);

// Frees a popup that runs in no loop of its own, and shows what was behind it.
void DismissPopup(ELEMENT_NODE* popup);

// A card fits itself to its contents through these, before it is shown. They give a child of the
// card, laid out without height, the height that it needs; what comes after it in the table moves
// down, and the card grows about its middle. A null node is ignored.
void FitPopupText(ELEMENT_NODE* paragraph, std::u16string_view text);
void FitPopupList(ELEMENT_NODE* list, size_t rowCount);
// This one only makes room.
void GrowPopupBelow(ELEMENT_NODE* node, int32_t height);
