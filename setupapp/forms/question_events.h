// What the user does to a question: the new value goes into the cache, and to the question's
// driver. These are the handlers that a row's layout names.
#pragma once

#include "setupapp/model/node.h"

// Keeps the help line, and the row to come back to, with the focus.
bool ShowQuestionHelp(ELEMENT_NODE& row, ControlEvent event, const ControlValue& value);

// A click on a caption moves the focus to the value beside it.
bool OnCaptionEvent(ELEMENT_NODE& prompt, ControlEvent event, const ControlValue& value);

// Of a link, an action or a password.
void OnQuestionButton(ELEMENT_NODE& prompt);
// A click on the real-time clock's value opens the page that sets the clock, as its caption does.
bool OnClockEvent(ELEMENT_NODE& value, ControlEvent event, const ControlValue& data);

void OnQuestionValue(ELEMENT_NODE& node, const ControlValue& value);
