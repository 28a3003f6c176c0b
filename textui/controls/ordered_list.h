// Items whose order the user sets. In the popup '+' and '-' or the pointer move an item; however
// the popup is left, the order stands.
#pragma once

#include "textui/controls/choice_row.h"

class TM_ORDERED_LIST final : public TM_CHOICE_ROW {
  EFI_STATUS Draw() override;
  size_t MeasureValue(size_t columns) override;
  EFI_STATUS OnAction(KeyAction action, TM_INPUT_EVENT& event) override;

  // Collects the items, in the stored order.
  [[nodiscard]] bool LoadItems();
  EFI_STATUS WriteOrder();

  EFI_STATUS OnPopupInput(KeyAction action, TM_INPUT_EVENT& event);
  // Increase or Decrease when the highlighted item is dragged off its row.
  KeyAction FollowPointer(const TM_INPUT_EVENT& event);
  void MoveItem(bool up);

  size_t Selected_ = 0;  // Where the popup opens.
  bool Dragging_ = false;
};
