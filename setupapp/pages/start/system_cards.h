// The start page's cards on what the machine is made of: board and processor, disks and memory.
#pragma once

#include "setupapp/model/node.h"

void BuildInformationCard(ELEMENT_NODE* page);
void BuildStorageCard(ELEMENT_NODE* page);
// With the choice of the memory's overclocking profile.
void BuildMemoryCard(ELEMENT_NODE* page);
