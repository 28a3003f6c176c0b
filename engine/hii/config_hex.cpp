#include "engine/hii/config_hex.h"

#include <algorithm>

namespace {

constexpr std::u16string_view kUpperDigits = u"0123456789ABCDEF";
constexpr std::u16string_view kLowerDigits = u"0123456789abcdef";
constexpr unsigned kBitsPerDigit = 4;
constexpr size_t kDigitsPerUnit = kDigitsPerByte * sizeof(char16_t);

// All three forms are runs of big-endian numbers, and differ only in the digits to a number.
size_t NibbleOfDigit(size_t digit, size_t digitsPerNumber) {
  const size_t place = digit % digitsPerNumber;
  return digit - place + (digitsPerNumber - 1 - place);
}

unsigned ShiftOfNibble(size_t nibble) { return nibble % kDigitsPerByte * kBitsPerDigit; }

bool Decode(std::u16string_view digits, size_t digitsPerNumber, MutableByteSpan value) {
  std::ranges::fill(value, 0);
  bool fits = true;
  for (size_t digit = 0; digit < digits.size(); ++digit) {
    const size_t nibble = NibbleOfDigit(digit, digitsPerNumber);
    const size_t byte = nibble / kDigitsPerByte;
    if (byte < value.size()) {
      value[byte] |= HexDigitValue(digits[digit]).value_or(0) << ShiftOfNibble(nibble);
    } else {
      fits = false;
    }
  }
  return fits;
}

bool Encode(WideString& text, ByteSpan value, size_t digitsPerNumber,
            std::u16string_view alphabet) {
  // The value may be a password.
  SecretString digits = WideString::Allocate(value.size() * kDigitsPerByte);
  if (!digits) return false;
  for (size_t digit = 0; digit < digits.size(); ++digit) {
    const size_t nibble = NibbleOfDigit(digit, digitsPerNumber);
    const size_t bits = value[nibble / kDigitsPerByte] >> ShiftOfNibble(nibble);
    digits[digit] = alphabet[bits % alphabet.size()];
  }
  return text.Append(digits.view());
}

}  // namespace

ConfigField TakeConfigField(std::u16string_view& text) {
  std::u16string_view field = TakeUpTo(text, u'&');
  const std::u16string_view name = TakeUpTo(field, u'=');
  return {name, field};
}

std::optional<ConfigBlock> ConfigBlockReader::Next() {
  while (!Text_.empty()) {
    const auto [name, value] = TakeConfigField(Text_);
    if (name == u"OFFSET") {
      Offset_ = ParseUnsigned(value, kHexadecimal);
    } else if (name == u"WIDTH") {
      Width_ = ParseUnsigned(value, kHexadecimal);
    } else if (name == u"VALUE") {
      Malformed_ = !Offset_ || !Width_ || *Width_ > UINT64_MAX - *Offset_ ||
                   LeadingHexDigits(value) != value;
      if (Malformed_) return std::nullopt;
      return ConfigBlock{*Offset_, *Width_, value};
    }
  }
  return std::nullopt;
}

std::u16string_view LeadingHexDigits(std::u16string_view text) {
  const auto* end = std::ranges::find_if(text, [](char16_t unit) { return !HexDigitValue(unit); });
  return {text.begin(), end};
}

bool HexTextToBytes(std::u16string_view text, MutableByteSpan value) {
  const auto digits = LeadingHexDigits(text);
  return Decode(digits, digits.size(), value);
}

bool HexTextToUtf16Units(std::u16string_view text, MutableByteSpan value) {
  return Decode(LeadingHexDigits(text), kDigitsPerUnit, value);
}

bool ConfigHexToBytes(std::u16string_view text, MutableByteSpan value) {
  return Decode(LeadingHexDigits(text), kDigitsPerByte, value);
}

bool BytesToHexText(WideString& text, ByteSpan value) {
  return Encode(text, value, value.size() * kDigitsPerByte, kUpperDigits);
}

bool StringToConfigHex(WideString& text, std::u16string_view string) {
  return Encode(text, AsBytes(string), kDigitsPerUnit, kLowerDigits);
}

bool BytesToConfigHex(WideString& text, ByteSpan bytes) {
  return Encode(text, bytes, kDigitsPerByte, kLowerDigits);
}
