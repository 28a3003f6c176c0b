// The internet update's page: one panel at a time, as a card above the flash page.
#pragma once

#include <string_view>

#include "setupapp/model/layout.h"

// The root and the card of every panel, and the line that is hidden until ShowNetworkBusy. A
// panel's own elements follow.
enum NetworkElement : ElementId { kNetworkPage = 1, kNetworkCard, kBusyLine, kFirstPanelElement };

// Replaces the panel. The caller may fill it in before it shows it with ShowNetworkPanel.
ELEMENT_NODE* BuildNetworkPanel(LayoutTable layout);
void ShowNetworkPanel();
ELEMENT_NODE* FindNetworkElement(ElementId id);

// Says that the machine is about to wait for the network. It paints at once, and reads no input.
void ShowNetworkBusy();

// Goes back to the flash page.
void CloseNetworkPage();

enum class NetworkResult : uint8_t { ConnectionFailed, NotFound, UpToDate };
void ShowNetworkResult(NetworkResult result);

// Names the newest image, and asks whether to fetch it.
void ShowDownloadOffer(std::u16string_view fileName);
