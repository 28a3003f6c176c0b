// Turns the engine's controls into the rows of a form.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/tables/records.h"
#include "setupapp/model/node.h"

// What the nodes of one row share. The row has its own copy of the control, so it stays valid
// whatever becomes of the engine's tables.
struct QuestionDetail final : NodeDetail {
  SETUP_CONTROL Question;
  WideString Caption;  // in place of the prompt, for an item of a list
  // The place of an ordered list that the row chooses an item for: one row for each item.
  std::optional<size_t> Position;
};

// Appends the row of a control to a form's list. Null for a control that has no row, and without
// memory.
ELEMENT_NODE* BuildQuestionRow(ELEMENT_NODE& list, const SETUP_CONTROL& question,
                               WideString caption = {});

// An ordered list's rows: the prompt beside the first item, and a row for each further item.
void BuildOrderedListRows(ELEMENT_NODE& list, const SETUP_CONTROL& question);

// The row that leads from a submenu back to its parent.
void AddBackRow(ELEMENT_NODE& list);
