#include "gui/controls/value_text.h"

#include <algorithm>
#include <array>

#include "platform/format.h"

namespace {

constexpr unsigned kHexadecimal = 16;

// Room for "18446744073709551615" or "-9223372036854775808", and a terminator.
using NumberBuffer = std::array<char16_t, 21>;

std::u16string_view FormatNumberText(NumberBuffer& buffer, uint64_t number, DisplayBase base) {
  switch (base) {
    case DisplayBase::SignedDecimal:
      return {buffer.data(), FormatWide(buffer, u"%d", static_cast<int64_t>(number))};
    case DisplayBase::UnsignedDecimal:
      return {buffer.data(), FormatWide(buffer, u"%u", number)};
    case DisplayBase::Hexadecimal:
      return {buffer.data(), FormatWide(buffer, u"%X", number)};
  }
  return {};
}

std::optional<uint64_t> ParseDecimal(std::u16string_view text, bool isSigned) {
  text.remove_prefix(std::min(text.find_first_not_of(u" \t"), text.size()));
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  const std::optional<uint64_t> magnitude = ParseUnsigned(text);
  if (!magnitude || *magnitude == 0) return magnitude;
  const uint64_t number = negative ? 0 - *magnitude : *magnitude;
  const bool readsNegative = isSigned && static_cast<int64_t>(number) < 0;
  return readsNegative == negative ? std::optional{number} : std::nullopt;
}

}  // namespace

WideString FormatSetupValueText(const ControlValue& value, ValueKind kind, DisplayBase base) {
  if (IsNumberKind(kind)) {
    NumberBuffer buffer;
    return WideString::Copy(FormatNumberText(buffer, LoadNumericValue(value.Number(), kind), base));
  }
  const EFI_TIME time = value.Time();
  switch (kind) {
    case ValueKind::Text:
    case ValueKind::Option:
    case ValueKind::Password:
    case ValueKind::PlainText:
      return WideString::Copy(value.Text());
    case ValueKind::Flag:
      return WideString::Copy(value.Number() != 0 ? u"1" : u"0");
    case ValueKind::Date:
      return Formatted(u"%02d/%02d/%04d", time.Month, time.Day, time.Year);
    case ValueKind::Time:
      return Formatted(u"%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
    case ValueKind::ShortTime:
      return Formatted(u"%02d:%02d", time.Hour, time.Minute);
    default:
      return {};
  }
}

uint64_t LoadNumericValue(uint64_t raw, ValueKind kind) {
  switch (kind) {
    case ValueKind::Unsigned8:
      return static_cast<uint8_t>(raw);
    case ValueKind::Unsigned16:
      return static_cast<uint16_t>(raw);
    case ValueKind::Unsigned32:
      return static_cast<uint32_t>(raw);
    case ValueKind::Signed8:
      return static_cast<uint64_t>(static_cast<int8_t>(raw));
    case ValueKind::Signed16:
      return static_cast<uint64_t>(static_cast<int16_t>(raw));
    case ValueKind::Signed32:
      return static_cast<uint64_t>(static_cast<int32_t>(raw));
    default:
      return raw;
  }
}

std::optional<uint64_t> ParseSetupValueText(std::u16string_view text, ValueKind kind,
                                            DisplayBase base) {
  if (base == DisplayBase::Hexadecimal) return ParseUnsigned(text, kHexadecimal);
  return ParseDecimal(text, IsSignedKind(kind));
}

size_t CountValueDigits(uint64_t raw, ValueKind kind, DisplayBase base) {
  const uint64_t number = LoadNumericValue(raw, kind);
  NumberBuffer buffer;
  return number != 0 ? FormatNumberText(buffer, number, base).size() : 0;
}
