// Shows a date, and edits it as day, month and year.
#pragma once

#include "gui/controls/picker.h"

class CDatePicker final : public CPicker {
 private:
  bool Build() override;
  Fields ReadFields(const EFI_TIME& time) const override;
  // A day that the month does not have becomes its last one.
  void WriteFields(const Fields& fields, EFI_TIME& time) const override;
  FieldRule RuleOf(size_t field, const Fields& fields) const override;
};
