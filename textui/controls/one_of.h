// One option out of a list, or a check box. '+' and '-' step through the options; in a boot order
// they move the entry up and down.
#pragma once

#include "textui/controls/choice_row.h"

class TM_ONE_OF final : public TM_CHOICE_ROW {
  // Also replaces a stored value that is none of the options.
  EFI_STATUS Draw() override;
  size_t MeasureValue(size_t columns) override;
  EFI_STATUS OnAction(KeyAction action, TM_INPUT_EVENT& event) override;

  std::optional<size_t> FindOption(std::optional<uint64_t> value) const;
  size_t CurrentOption() const;
  void RepairValue() const;

  EFI_STATUS OnPopupInput(TM_INPUT_EVENT& event);
  void StepOption(bool forward);
  void MoveOrderEntry(bool up);
};
