// A text setting, which is edited in a popup.
#pragma once

#include "textui/controls/value_row.h"

class TM_STRING final : public TM_VALUE_ROW {
  EFI_STATUS Draw() override;
  size_t MeasureValue(size_t columns) override;
  // EFI_ABORTED when the length, or the driver, refuses the new text.
  EFI_STATUS OnAction(KeyAction action, TM_INPUT_EVENT& event) override;

  // Puts what the user types into `field`, which is all zeros. EFI_ABORTED for Esc.
  EFI_STATUS AskForText(WideString& field) const;
};
