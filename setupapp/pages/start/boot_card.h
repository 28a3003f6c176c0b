// The start page's boot priority list, which the user reorders by dragging.
#pragma once

#include "setupapp/model/node.h"

// "Switch all" makes the card grow over `above`.
void BuildBootCard(ELEMENT_NODE* page, ELEMENT_NODE* above);

// Lists the pending boot order, and forgets what was dragged.
void BuildVyBootList();
// Puts what was dragged since into the pending boot order, once.
void WriteVyBootOrder();
