// Connects widgets to their nodes, and routes what the user does with them.
#pragma once

#include "setupapp/model/node.h"

// Gives the node's widget its id, its properties and, if it is to report, the dispatcher.
void BindNodeWidget(ELEMENT_NODE& node);

// An event goes to the node's hooks, then to its question. Of those that neither has used, Esc
// shows the return page, and other keys go to the hot keys.
bool DispatchWidgetEvent(ELEMENT_NODE& bound, ControlEvent event, const ControlValue& value);

// An event filter for a button with Property::ReportHover: shows the node's Tooltip while the
// pointer rests on it.
bool ShowTooltipOnHover(ELEMENT_NODE& node, ControlEvent event, const ControlValue& value);
