#include "setupapp/events.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "gui/root_element.h"
#include "gui/scale.h"
#include "gui/ui_state.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/hot_keys.h"
#include "setupapp/model/properties.h"
#include "setupapp/popups/message_popup.h"

namespace {

constexpr int32_t kTooltipWidth = 200;

constexpr LayoutType kInteractiveTypes[] = {
    LayoutType::Button,       LayoutType::TwoPositionSwitch, LayoutType::ListBox,
    LayoutType::TextEdit,     LayoutType::DropDown,          LayoutType::SetupListItem,
    LayoutType::ClockDisplay, LayoutType::ImageButton,       LayoutType::ValueRow,
    LayoutType::TreeNode,
};

// The box may be on a page that popups do not otherwise return to.
void ShowRangeError(ELEMENT_NODE& box) {
  const ReturnTo back{&GetPageOf(box), &box};
  ShowMessageByIds(Str::ErrorTitle, Str::InvalidInputRange);
}

// A list keeps Esc to itself, so it is handed to the page from here.
void CancelPageOf(ELEMENT_NODE& node) {
  if (!node.Parent || !RunNodeHooks(GetPageOf(node), ControlEvent::Cancel, {})) ShowReturnPage();
}

}  // namespace

void BindNodeWidget(ELEMENT_NODE& node) {
  CControl* widget = node.Widget();
  if (!widget) return;
  // First, so that Property::Interactive can say otherwise.
  widget->SetInteractive(std::ranges::count(kInteractiveTypes, node.ControlType) != 0);
  ApplyControlProperties(node);
  if (node.HasCallback || node.Format == ValueFormat::NumberRange ||
      node.ControlType == LayoutType::ListBox) {
    widget->SetEventHandler({&node, DispatchWidgetEvent});
  }
}

bool DispatchWidgetEvent(ELEMENT_NODE& bound, ControlEvent event, const ControlValue& value) {
  const Ref<ELEMENT_NODE> held{&bound};
  const NodeRef node = held.get();
  if (!node) return false;
  // A hook that has freed its node has dealt with the event, whatever it answers.
  if (RunNodeHooks(*node, event, value) || !node) return true;

  switch (event) {
    case ControlEvent::Cancel:
      CancelPageOf(*node);
      return true;
    case ControlEvent::OutOfRange:
      ShowRangeError(*node);
      return true;
    case ControlEvent::Tick:
      return false;
    default:
      // Keys bubble up, so the root hears of each that nothing has used.
      if (!node->Parent) HotKeyDispatch(GetUiState().LastKey);
      return false;
  }
}

bool ShowTooltipOnHover(ELEMENT_NODE& node, ControlEvent event, const ControlValue& /*value*/) {
  if (event == ControlEvent::PointerOver) {
    ShowTooltip(FetchHiiString(node.Descriptor.Tooltip), ScaleX(kTooltipWidth));
  } else if (event == ControlEvent::PointerLeave) {
    HideTooltip();
  }
  return false;
}
