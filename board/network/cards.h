// What the board adds to OVMF's network stack: an IP4 Config marker on each card, and a filter on
// its Simple Network protocol that carries IPv4 inside the driver's PPPoE session.
#pragma once

namespace board {

// Call it once the cards are connected.
void InstallNetworkServices();

}  // namespace board
