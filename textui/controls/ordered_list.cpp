#include "textui/controls/ordered_list.h"

#include <algorithm>

#include "engine/ifr/accessors.h"
#include "engine/questions/options.h"
#include "engine/questions/storage.h"
#include "engine/variables/cache.h"
#include "engine/variables/orders.h"
#include "textui/drawing.h"

TM_ORDERED_LIST::Containers TM_ORDERED_LIST::GetContainers() const {
  const uint32_t variable = Control.VariableIndex;
  // No form can know how many devices there will be.
  if (variable == kBootOrderVariable || variable == kLegacyDevOrderVariable) {
    return {Options_.Items.size(), kOrderEntryWidth};
  }
  const uint8_t type = GetOptionValueType(Control).value_or(GetOptionValueType(Control.Question));
  return {Control.Question.As<EFI_IFR_ORDERED_LIST>().MaxContainers, GetTypeWidth(type)};
}

// Items that are not stored keep their order, behind the others.
bool TM_ORDERED_LIST::LoadItems() {
  if (!CollectOptions()) return false;
  const auto storage = GetControlStorage(Control);
  const auto [count, width] = GetContainers();
  QuestionOption* unplaced = Options_.Items.begin();
  for (size_t position = 0; storage && position < count; ++position) {
    const auto entry =
        GetStoredNumber({storage->Variable, storage->Offset + position * width, width});
    if (!entry) break;
    QuestionOption* const item =
        std::ranges::find(unplaced, Options_.Items.end(), *entry, &QuestionOption::Value);
    if (item != Options_.Items.end()) std::rotate(unplaced++, item, item + 1);
  }
  return true;
}

EFI_STATUS TM_ORDERED_LIST::WriteOrder() {
  const auto [count, width] = GetContainers();
  ByteBuffer order;
  if (!order.Resize(count * width)) return EFI_OUT_OF_RESOURCES;
  for (size_t position = 0; position < std::min(count, Options_.Items.size()); ++position) {
    StoreLittleEndian(MutableByteSpan{order}.subspan(position * width, width),
                      Options_.Items[position].Value);
  }
  return CommitValue(order);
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
