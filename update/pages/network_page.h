// The internet update's page: one panel at a time, as a card above the flash page.
#pragma once

#include <string_view>

#include "setupapp/model/layout.h"

// The root and the card of every panel, the line that is hidden until ShowNetworkBusy, and the
// button that calls a wait off. A panel's own elements follow.
enum NetworkElement : ElementId {
  kNetworkPage = 1,
  kNetworkCard,
  kBusyLine,
  kCancelButton,
  kFirstPanelElement
};

// Replaces the panel. The caller may fill it in before it shows it with ShowNetworkPanel.
ELEMENT_NODE* BuildNetworkPanel(LayoutTable layout);
void ShowNetworkPanel();
ELEMENT_NODE* FindNetworkElement(ElementId id);

// Says that the machine is about to wait for the network. It paints at once, and reads no input.
void ShowNetworkBusy();

// The same for a wait that the user may call off. The card's other controls turn grey; its
// kCancelButton, or Esc, ends every wait of the network client at once. While the client waits, the
// loop runs a pass now and then to hear them.
void BeginNetworkWait();

// Runs one more pass of the loop, however soon after the one before, so that a Cancel or an Esc
// that came while the client finished is heard before what it was meant for goes.
void HearNetworkWait();

// What the button that called the wait off would have done, or null when nobody called it off. The
// caller does it once the client has finished. Hears the input that is left first.
using PanelAction = void (*)();
PanelAction EndNetworkWait();

// For the Cancel and Back buttons and for Esc: during a wait, the wait is called off, and `action`
// waits for its end. True unless there is no wait to call off.
bool CallOffNetworkWait(PanelAction action);
void OnNetworkCancel();

// Goes back to the flash page.
void CloseNetworkPage();

enum class NetworkResult : uint8_t { ConnectionFailed, NotFound, UpToDate, LoginRefused };
void ShowNetworkResult(NetworkResult result);

// Names the newest image, and asks whether to fetch it.
void ShowDownloadOffer(std::u16string_view fileName);
