// The start page's choice of the performance mode. It reaches the settings only when committed.
#pragma once

#include "setupapp/model/node.h"

ELEMENT_NODE* BuildTuningCard(ELEMENT_NODE* page);

// Shows the mode of the pending settings.
void ReadVyPerformanceMode();
void WriteVyPerformanceMode();
