// The start page's cards that move: temperatures, core voltage and fans.
#pragma once

#include "setupapp/model/node.h"

void BuildMonitorCards(ELEMENT_NODE* page);

// Reads everything at once and sets the fans turning. The page must have its widgets.
void StartVyMonitor();
void StopVyMonitor();

// Draws the processor fan's curve as GetFanProfile has it now.
void RefreshVyFanGraph();
