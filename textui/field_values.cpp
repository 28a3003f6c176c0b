#include "textui/field_values.h"

#include "platform/format.h"

uint64_t ParseNumber(std::u16string_view text, NumberBase base) {
  const bool negative = base == NumberBase::SignedDecimal && text.starts_with(u'-');
  const unsigned radix = base == NumberBase::Hexadecimal ? 16 : 10;
  uint64_t value = 0;
  for (const char16_t character : text.substr(negative ? 1 : 0)) {
    const auto digit = HexDigitValue(character);
    if (!digit || *digit >= radix) break;
    value = value * radix + *digit;
  }
  return negative ? 0 - value : value;
}

std::u16string_view FormatTwoDigits(uint32_t value, std::span<char16_t> buffer) {
  return {buffer.data(), FormatWide(buffer, u"%02d", value)};
}
