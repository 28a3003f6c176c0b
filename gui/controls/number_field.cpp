#include "gui/controls/number_field.h"

#include <algorithm>

#include "gui/controls/value_text.h"

CNumberField::CNumberField(ValueKind kind, const NumberRange& range)
    : Kind_(kind),
      Base_(range.Base),
      Minimum_(LoadNumericValue(range.Minimum, kind)),
      Maximum_(LoadNumericValue(range.Maximum, kind)),
      Step_(range.Step) {}

size_t CNumberField::MaxLength() const {
  return std::max({CountValueDigits(Minimum_, Kind_, Base_),
                   CountValueDigits(Maximum_, Kind_, Base_), size_t{1}});
}

bool CNumberField::Accepts(char16_t digit) const {
  return Base_ == DisplayBase::Hexadecimal ? HexDigitValue(digit).has_value() : IsDigit(digit);
}

// Counted from the minimum, signed and unsigned numbers behave alike.
std::optional<uint64_t> CNumberField::OffsetOf(std::u16string_view text) const {
  const auto number = ParseSetupValueText(text.empty() ? u"0" : text, Kind_, Base_);
  const auto below = [this](uint64_t a, uint64_t b) {
    return IsSignedKind(Kind_) ? static_cast<int64_t>(a) < static_cast<int64_t>(b) : a < b;
  };
  if (!number || below(*number, Minimum_) || below(Maximum_, *number)) return std::nullopt;
  return *number - Minimum_;
}

std::optional<uint64_t> CNumberField::Parse(std::u16string_view text) const {
  const std::optional<uint64_t> offset = OffsetOf(text);
  if (!offset) return std::nullopt;
  return Minimum_ + *offset - (Step_ != 0 ? *offset % Step_ : 0);
}

std::optional<uint64_t> CNumberField::Step(std::u16string_view text, Direction way) const {
  const std::optional<uint64_t> offset = OffsetOf(text);
  if (!offset) return std::nullopt;
  const bool up = way == Direction::Forward;
  const uint64_t room = up ? Maximum_ - Minimum_ - *offset : *offset;
  if (room < Step_) return std::nullopt;
  return Minimum_ + (up ? *offset + Step_ : *offset - Step_);
}

WideString CNumberField::Format(uint64_t number) const {
  return FormatSetupValueText(ControlValue::OfNumber(number), Kind_, Base_);
}
