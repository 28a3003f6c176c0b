#include "platform/color_sequence.h"

namespace {

constexpr char16_t kSequenceEnd = u'm';
constexpr char16_t kFieldSeparator = u';';
constexpr size_t kLongestBody = 8;  // "1;31;40m"

}  // namespace

std::optional<ColorSequence> ParseColorSequence(std::u16string_view text,
                                                std::u16string_view start) {
  if (!text.starts_with(start)) return std::nullopt;
  const std::u16string_view body = text.substr(start.size(), kLongestBody);
  const size_t end = body.find(kSequenceEnd);
  if (end == std::u16string_view::npos) return std::nullopt;

  ColorSequence sequence;
  sequence.Length = start.size() + end + 1;
  std::optional<uint8_t> field;
  size_t separators = 0;
  for (const char16_t unit : body.substr(0, end)) {
    if (IsDigit(unit)) field = static_cast<uint8_t>(field.value_or(0) * 10 + (unit - u'0'));
    if (unit != kFieldSeparator) continue;
    if (separators == 0) sequence.Intensity = field;
    if (separators == 1) sequence.Foreground = field;
    field.reset();
    ++separators;
  }
  sequence.Background = field;
  return sequence;
}

std::u16string_view ExtractColorSequence(std::u16string_view text) {
  std::u16string_view last;
  for (; !text.empty(); text.remove_prefix(1)) {
    if (const auto sequence = ParseColorSequence(text)) last = text.substr(0, sequence->Length);
  }
  return last;
}

size_t MeasureColorSequence(std::u16string_view text) {
  if (!text.starts_with(kColorSequenceStart) && !text.starts_with(kSpelledColorSequenceStart)) {
    return 0;
  }
  const size_t end = text.find(kSequenceEnd);
  return end == std::u16string_view::npos ? text.size() : end + 1;
}

WideString StripColorSequences(std::u16string_view text) {
  WideString plain = WideString::Allocate(text.size());
  if (!plain) return plain;
  size_t length = 0;
  while (!text.empty()) {
    const size_t hidden = MeasureColorSequence(text);
    if (hidden == 0) plain[length++] = text.front();
    text.remove_prefix(hidden == 0 ? 1 : hidden);
  }
  plain.Truncate(length);
  return plain;
}
