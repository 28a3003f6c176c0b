// The arithmetic of a number in an edit box: its range, its step, and the room that it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gui/controls/value.h"
#include "gui/view.h"

class CNumberField {
 public:
  CNumberField(ValueKind kind, const NumberRange& range);

  // The characters of the longer bound, and at least one.
  size_t MaxLength() const;
  bool Accepts(char16_t digit) const;

  // The number that a text stands for, lowered onto the step's grid. An empty text is 0. Nothing
  // for a number outside the range.
  std::optional<uint64_t> Parse(std::u16string_view text) const;
  // The number one step away; nothing when that would leave the range.
  std::optional<uint64_t> Step(std::u16string_view text, Direction way) const;
  WideString Format(uint64_t number) const;

 private:
  std::optional<uint64_t> OffsetOf(std::u16string_view text) const;

  ValueKind Kind_;
  DisplayBase Base_;
  uint64_t Minimum_;
  uint64_t Maximum_;
  uint64_t Step_;
};
