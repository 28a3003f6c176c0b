// The rows that are read again as time goes by: clocks, sensors, and whatever a form asks for.
#pragma once

#include "setupapp/model/node.h"

// Has a question's row, or a live value in one, counted down if it needs that.
void ScheduleQuestionRefresh(ELEMENT_NODE& row);
void ScheduleLiveValueRefresh(ELEMENT_NODE& node);

// One tick of the form that is shown.
void RefreshTimedQuestions();
