#include "platform/text.h"

#include <algorithm>

namespace {

template <typename Char>
std::basic_string_view<Char> CutAtTerminator(std::span<const Char> field) {
  const std::basic_string_view<Char> whole{field.data(), field.size()};
  return whole.substr(0, whole.find(Char{}));
}

template <typename Char>
void FillField(std::span<Char> field, std::basic_string_view<Char> text) {
  if (field.empty()) return;
  const size_t length = text.copy(field.data(), field.size() - 1);
  std::fill(field.begin() + length, field.end(), Char{});
}

template <typename To, typename From>
BasicString<To> Convert(std::basic_string_view<From> text) {
  auto converted = BasicString<To>::Allocate(text.size());
  if (!converted) return {};
  std::transform(text.begin(), text.end(), converted.begin(),
                 [](From unit) { return static_cast<To>(static_cast<uint8_t>(unit)); });
  return converted;
}

template <typename Char>
std::optional<uint64_t> Parse(std::basic_string_view<Char> digits, unsigned base) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const Char unit : digits) {
    const auto digit = HexDigitValue(unit);
    if (!digit || *digit >= base || value > (UINT64_MAX - *digit) / base) return std::nullopt;
    value = value * base + *digit;
  }
  return value;
}

}  // namespace

void WipeAndFreeString(WideString& text) {
  text.Truncate(0);
  text = {};
}

std::u16string_view UpToTerminator(std::span<const char16_t> field) {
  return CutAtTerminator(field);
}

std::string_view UpToTerminator(std::span<const char> field) { return CutAtTerminator(field); }

void CopyText(std::span<char16_t> field, std::u16string_view text) { FillField(field, text); }

void CopyText(std::span<char> field, std::string_view text) { FillField(field, text); }

WideString Widen(std::string_view text) { return Convert<char16_t>(text); }

AsciiString Narrow(std::u16string_view text) { return Convert<char>(text); }

std::optional<uint64_t> ParseUnsigned(std::u16string_view digits, unsigned base) {
  return Parse(digits, base);
}

std::optional<uint64_t> ParseUnsigned(std::string_view digits, unsigned base) {
  return Parse(digits, base);
}
