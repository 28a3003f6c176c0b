// A date or a time, in three fields. Tab and Enter go from field to field, '+' and '-' step one at
// once, and digits roll in from the right until the field is left. The value goes straight to the
// clock or the cache.
#pragma once

#include <array>

#include "textui/controls/value_row.h"

enum class ClockField : uint8_t { Month, Day, Year, Hour, Minute, Second };

class TM_DATE_TIME : public TM_VALUE_ROW {
 protected:
  using Fields = std::array<ClockField, 3>;

  TM_DATE_TIME(Fields fields, char16_t separator) : Fields_(fields), Separator_(separator) {}

  EFI_STATUS Draw() override;

  // What stands between the opening bracket and the fields.
  virtual WideString Heading(const EFI_TIME& /*value*/) const { return {}; }
  // Writes a value in which one field has been stepped.
  virtual void WriteStepped(EFI_TIME value, bool up) const;
  // Whether typed digits are written when the user leaves the field.
  virtual bool CommitsTyping() const { return true; }

 private:
  EFI_STATUS OnAction(KeyAction action, TM_INPUT_EVENT& event) override;
  void OnFocusLost() override { Selected_ = 0; }
  bool IsHit(const TextPointerEvent& pointer) const override;

  // Nothing rather than zeros, which must not be written back.
  std::optional<EFI_TIME> Read() const;
  void SelectField(size_t index);
  void StepField(bool up);
  void TypeDigit(char16_t digit);
  void Commit();

  Fields Fields_;
  char16_t Separator_;
  size_t Selected_ = 0;
  uint16_t Typed_ = 0;  // The selected field's number, while Editing is set.
};

class TM_DATE final : public TM_DATE_TIME {
 public:
  TM_DATE() : TM_DATE_TIME({ClockField::Month, ClockField::Day, ClockField::Year}, u'/') {}

 private:
  EFI_STATUS Draw() override;
  WideString Heading(const EFI_TIME& value) const override;
  void WriteStepped(EFI_TIME value, bool up) const override;
  bool CommitsTyping() const override { return !gTextControlsPatched; }
};

class TM_TIME final : public TM_DATE_TIME {
 public:
  TM_TIME() : TM_DATE_TIME({ClockField::Hour, ClockField::Minute, ClockField::Second}, u':') {}
};
