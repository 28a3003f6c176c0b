// How an ordered list keeps the order of its items, for whichever presentation edits it.
#pragma once

#include <span>

#include "engine/questions/options.h"

struct OrderedListContainers {
  size_t Count;  // entries in the store
  size_t Width;  // bytes of each entry
};

OrderedListContainers GetOrderedListContainers(const SETUP_CONTROL& control, size_t itemCount);

// Puts the items into the order that the store gives them. Items that it does not name keep their
// order, behind the others.
void SortByStoredOrder(const SETUP_CONTROL& control, std::span<QuestionOption> items);

// The bytes that store the items in this order, zeros behind them; empty without memory.
ByteBuffer EncodeOrder(const SETUP_CONTROL& control, std::span<const QuestionOption> items);

// Puts the option at `option` (in the options' own order) into a place of the list, where it
// changes places with the item that was there; and stores the new order.
EFI_STATUS PlaceOrderedListItem(const SETUP_CONTROL& control, size_t position, size_t option);
