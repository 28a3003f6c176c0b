// What the frames of the two modes show besides settings: the hardware monitor, the list of
// languages and the FAQ.
#pragma once

#include "setupapp/model/node.h"

// Fills the advanced frame's side panel, a group of 180 x 608 whose ground is already drawn. It
// keeps itself up to date while its page is shown.
void BuildHardwareMonitorPanel(ELEMENT_NODE* panel);

// Opens the list of languages under a button.
void OnLanguageButton(ELEMENT_NODE& button);

// The event filter of a "Search on FAQ" button, which has Property::ReportHover.
bool OnFaqButtonEvent(ELEMENT_NODE& button, ControlEvent event, const ControlValue& value);
