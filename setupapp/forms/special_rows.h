// The rows of a form that stand for a list: boot devices, drives, other drivers' form sets.
#pragma once

#include "engine/questions/special_controls.h"
#include "engine/tables/records.h"
#include "setupapp/model/node.h"

// Appends a row for each item of the list that `pattern`, a template, stands for.
void ExpandSpecialControl(ELEMENT_NODE& list, const SETUP_CONTROL& pattern,
                          const SpecialControl& special);
