#include "textui/controls/ordered_list.h"

#include <algorithm>

#include "engine/questions/ordered_list.h"
#include "textui/drawing.h"

// Items that are not stored keep their order, behind the others.
bool TM_ORDERED_LIST::LoadItems() {
  if (!CollectOptions()) return false;
  SortByStoredOrder(Control, Options_.Items);
  return true;
}

EFI_STATUS TM_ORDERED_LIST::WriteOrder() {
  const ByteBuffer order = EncodeOrder(Control, Options_.Items);
  return order.empty() ? EFI_OUT_OF_RESOURCES : CommitValue(order);
}

EFI_STATUS TM_ORDERED_LIST::Draw() {
  if (!LoadItems()) return EFI_OUT_OF_RESOURCES;
  DrawPrompt();
  const CellRect area = ValueArea();
  for (size_t index = 0; index < std::min(Options_.Items.size(), Height); ++index) {
    WriteTextAt(area.Column, Row + index, OptionText(index, area.Width), FocusAttribute(Focused));
  }
  return EFI_SUCCESS;
}

// While the popup is open, the items are in an order that has not been stored yet.
size_t TM_ORDERED_LIST::MeasureValue(size_t /*columns*/) {
  return Popup_ || CollectOptions() ? Options_.Items.size() : 1;
}

EFI_STATUS TM_ORDERED_LIST::OnAction(KeyAction action, TM_INPUT_EVENT& event) {
  if (IsReadOnly()) return EFI_UNSUPPORTED;
  if (Popup_) return OnPopupInput(action, event);
  if (action != KeyAction::Enter) return EFI_UNSUPPORTED;
  if (!LoadItems()) return EFI_OUT_OF_RESOURCES;
  Dragging_ = false;
  OpenPopup(Selected_);
  return EFI_SUCCESS;
}

EFI_STATUS TM_ORDERED_LIST::OnPopupInput(KeyAction action, TM_INPUT_EVENT& event) {
  if (FeedPopup(event).Ended) {
    Selected_ = Popup_->Selected;
    ClosePopup();
    return WriteOrder();
  }
  if (event.Kind == InputKind::Pointer) action = FollowPointer(event);
  if (action == KeyAction::Increase || action == KeyAction::Decrease) {
    MoveItem(action == KeyAction::Increase);
  }
  return EFI_SUCCESS;
}

KeyAction TM_ORDERED_LIST::FollowPointer(const TM_INPUT_EVENT& event) {
  const KeyAction action = event.Action();
  if (action != KeyAction::PointerDrag) Dragging_ = false;
  // A row beyond either end still counts, so that a long list can be dragged through.
  const CellRect reach = {Popup_->Column, ColumnsLeft(Popup_->Row, 1), Popup_->Width,
                          Popup_->Height + 2};
  if (!reach.Contains(event.Pointer.Column, event.Pointer.Row)) return KeyAction::None;

  const size_t itemRow = Popup_->Row + 1 + Popup_->Selected - Popup_->FirstVisible;
  if (event.Pointer.Row == itemRow) {
    Dragging_ = action == KeyAction::PointerPress || action == KeyAction::PointerDrag;
    return KeyAction::None;
  }
  if (!Dragging_) return KeyAction::None;
  return event.Pointer.Row < itemRow ? KeyAction::Increase : KeyAction::Decrease;
}

void TM_ORDERED_LIST::MoveItem(bool up) {
  const size_t from = Popup_->Selected;
  if (up ? from == 0 : from + 1 >= Options_.Items.size()) return;
  const size_t to = up ? from - 1 : from + 1;
  std::swap(Options_.Items[from], Options_.Items[to]);
  std::swap(Popup_->Items[from], Popup_->Items[to]);
  Popup_->Selected = to;
  Popup_->Paint();
}
