#include "setupapp/popups/popup.h"

#include <algorithm>

#include "gui/controls/list_box.h"
#include "gui/loop.h"
#include "gui/text_element.h"
#include "platform/scope.h"
#include "setupapp/display.h"
#include "setupapp/model/properties.h"
#include "setupapp/theme.h"

namespace {

constexpr size_t kMostListRows = 10;

// The popup whose nested loop is the innermost.
constinit NodeRef gModalPopup;

void AddToProperty(ELEMENT_NODE& node, Property id, int32_t amount) {
  SetNodeProperties(&node, {{id, GetNodeProperty(node, id) + amount}});
}

// In design pixels. The lines break where they will on this screen.
int32_t MeasureParagraph(const ELEMENT_NODE& paragraph, std::u16string_view text) {
  const int32_t width = ScaleX(GetNodeProperty(paragraph, Property::Width));
  const CTextBox box{
      .Text = text,
      .Font = {gfx::FindTypeface(), ScaleY(GetNodeProperty(paragraph, Property::FontSize))},
      .Rect = gfx::ToRect({0, 0, width, 0}),
      .SpacingAdd = CTextElement::kLineGap};
  return static_cast<int32_t>(static_cast<float>(box.TextHeight()) / gScaleY) + theme::kSmallGap;
}

// The buttons have to stay on the screen, however much a driver has to say; and a text has to
// leave room for a row of the list below it.
void GiveHeight(ELEMENT_NODE& node, int32_t height) {
  const int32_t spare = node.ControlType == LayoutType::ListBox ? 0 : theme::kRowHeight;
  const int32_t margin = GetNodeProperty(*node.Parent, Property::Y);
  height = std::min(height, 2 * (margin - theme::kMargin - spare));
  SetNodeProperties(&node, {{Property::Height, height}});
  GrowPopupBelow(&node, height);
}

}  // namespace

void RunModalPopup(ELEMENT_NODE* popup, ELEMENT_NODE* focus) {
  if (!popup) return;
  const NodeRef open{popup};
  {
    const ScopedValue innermost{gModalPopup, open};
    const ScopedValue active{gListPopupActive, true};
    ShowElementPage(popup, focus);
    // The press that opened the popup is not to be released on it.
    GetUiState().LeftHeld = false;
    if (open && open->View) RunModalLoop();
  }
  // A popup that this one was opened over goes on waiting, unless it has been replaced.
  GetUiState().ModalQuitRequested = !gModalPopup;
  DismissPopup(open.get());
}

void ClosePopup(ELEMENT_NODE& node) {
  ELEMENT_NODE* const popup = &GetPageOf(node);
  if (gModalPopup == popup) {
    GetUiState().ModalQuitRequested = true;
  } else {
    DismissPopup(popup);
  }
}

void DismissPopup(ELEMENT_NODE* popup) {
  FreeElementTree(popup);
  if (gModalPopup) return ShowElementPage(gModalPopup.get());
  ShowReturnPage();
}

void FitPopupText(ELEMENT_NODE* paragraph, std::u16string_view text) {
  if (!paragraph || text.empty()) return;
  SetNodeText(paragraph, text);
  SetNodeProperties(paragraph, {{Property::AutoHeight, false}});
  GiveHeight(*paragraph, MeasureParagraph(*paragraph, text));
}

void FitPopupList(ELEMENT_NODE* list, size_t rowCount) {
  const auto rows = static_cast<int32_t>(std::min(rowCount, kMostListRows));
  // The list's frame is not scaled, so on a small screen it takes more of the design.
  const auto frame = static_cast<int32_t>(theme::kGap / gScaleY) + (gScaleY == 1 ? 0 : 1);
  if (list) GiveHeight(*list, rows * theme::kRowHeight + frame);
}

void GrowPopupBelow(ELEMENT_NODE* node, int32_t height) {
  if (!node || !node->Parent) return;
  ELEMENT_NODE& card = *node->Parent;
  bool below = false;
  for (const Ref<ELEMENT_NODE>& child : card.Children) {
    if (below) AddToProperty(*child, Property::Y, height);
    below |= child == node;
  }
  AddToProperty(card, Property::Height, height);
  AddToProperty(card, Property::Y, -height / 2);
}
