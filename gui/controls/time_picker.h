// Shows a time of day, and edits it as hour, minute and second.
#pragma once

#include "gui/controls/picker.h"

class CTimePicker final : public CPicker {
 private:
  Fields ReadFields(const EFI_TIME& time) const override;
  void WriteFields(const Fields& fields, EFI_TIME& time) const override;
  FieldRule RuleOf(size_t field, const Fields& fields) const override;
};
