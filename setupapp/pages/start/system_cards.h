// The start page's cards on what the machine is made of: board and processor, disks and memory.
#pragma once

#include "setupapp/model/node.h"

void BuildInformationCard(ELEMENT_NODE* page);
void BuildStorageCard(ELEMENT_NODE* page);
// With the choice of the memory's overclocking profile.
void BuildMemoryCard(ELEMENT_NODE* page);
// Whether the card shows the profile that the memory's driver reports, or "Disabled" whatever it
// reports, as it does after defaults are loaded. The page's next refresh shows it.
void UpdateVyMemoryProfile(bool disabled);
