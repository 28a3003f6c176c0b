// Which widget stands for a node, and which for each kind of question.
#pragma once

#include "setupapp/model/node.h"

// Makes the node's widget as the last child of `parent`, and notes it in the node. Null for a null
// parent, for a type that names no widget, and without memory.
CView* CreateNodeWidget(ELEMENT_NODE& node, CView* parent);

// Gives the value node of a question its ControlType, Kind, Format and HasCallback. A question
// that has no value to show leaves the node as it is.
void FillQuestionNode(ELEMENT_NODE& node, const SETUP_CONTROL& question);

// How a question's number is shown. Only a NUMERIC opcode can ask for anything but hexadecimal.
DisplayBase GetDisplayBase(const SETUP_CONTROL& question);
// None for a width that no integer has.
ValueKind GetNumberKind(const SETUP_CONTROL& question);
