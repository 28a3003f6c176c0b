// The top of the display tree: the screen view, and under it the page view, the tooltip and the
// cursor.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/element.h"
#include "gui/image_element.h"
#include "gui/label_element.h"
#include "gui/view.h"
#include "platform/uefi/graphics.h"

// The controller of the page view, under which every page hangs.
class CRootElement final : public CElement {
 public:
  CView* TopView = nullptr;
  CLabelElement* TooltipElement = nullptr;
  CImageElement* CursorElement = nullptr;
};

// Null while no screen is open.
CRootElement* GetRootElement();

// Starts a graphical run in the mode in force: sets the screen size and the scale factors, builds
// the top of the tree, and points the application, the screen buffer and the router at it.
EFI_STATUS OpenScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop);

// Shows the tooltip under the cursor, unless that is too close to the right or the bottom edge.
void ShowTooltip(std::u16string_view text, int32_t width);
void HideTooltip();

// Destroys the whole tree and the frame. Call it outside the loops.
void CloseScreen();
