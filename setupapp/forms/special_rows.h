// The rows of a form that stand for a list: boot devices, drives, other drivers' form sets.
#pragma once

#include "engine/questions/special_controls.h"
#include "engine/tables/records.h"
#include "post/boot/options.h"
#include "setupapp/model/node.h"

// Appends a row for each item of the list that `pattern`, a template, stands for.
void ExpandSpecialControl(ELEMENT_NODE& list, const SETUP_CONTROL& pattern,
                          const SpecialControl& special);

// Whether the option at that place of an order's cached copy is one that the lists leave out. Such
// a place takes no row, and no number.
bool IsHiddenInOrder(const OptionFamily& family, size_t position);

// The prompt of a place's row: the pattern's, such as "Boot Option #%d", with the number put in.
// Null when the prompt has no place for it.
WideString NumberPrompt(const SETUP_CONTROL& pattern, size_t number);
