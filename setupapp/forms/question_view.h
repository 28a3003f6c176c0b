// What the nodes of a question's row show. These are the sources that the row's layout names.
#pragma once

#include "engine/tables/records.h"
#include "setupapp/model/node.h"

// Of a row: what its conditions make of it.
WidgetState EvaluateNodeCondition(const ELEMENT_NODE& row);
// Of a node in a row.
WidgetState GetStateInRow(const ELEMENT_NODE& node);

WideString GetQuestionPrompt(const SETUP_CONTROL& question);
// What a text statement has beside its prompt.
WideString GetSecondText(const SETUP_CONTROL& statement);

NodeValue BuildNodeCaption(const ELEMENT_NODE& prompt);
NodeValue BuildNodeValue(const ELEMENT_NODE& value);
// The options, the range or the limits of the value.
AuxData BuildOptionList(const ELEMENT_NODE& value);
