// Two texts side by side, which cannot be selected.
#pragma once

#include "textui/controls/value_row.h"

class TM_TEXT final : public TM_VALUE_ROW {
 public:
  EFI_STATUS Init(const SETUP_CONTROL& control) override;
  bool CanTakeFocus() const override { return false; }
  EFI_STATUS Focus(bool /*focused*/) override { return EFI_UNSUPPORTED; }

 private:
  EFI_STATUS Draw() override;
  size_t MeasureValue(size_t columns) override;
  // There is no value to read, but the driver may have rewritten the strings.
  EFI_STATUS OnTick() override { return IsRefreshDue() ? EFI_SUCCESS : EFI_UNSUPPORTED; }

  WideString SecondText() const;
};
