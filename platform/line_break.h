// Where a line of Chinese or Japanese may be broken. These have no blanks between their words;
// Korean has, and is broken at them like the European languages.
#pragma once

#include <string_view>

// Kana, Han characters, and the punctuation that is as wide as they are.
constexpr bool IsWrittenWithoutBlanks(char32_t character) {
  return (character >= U'\u3000' && character <= U'\u30FF') ||
         (character >= U'\u3400' && character <= U'\u9FFF') ||
         (character >= U'\uFF01' && character <= U'\uFF60');
}

// Whether a line may end between two characters of which neither is white space.
constexpr bool MayBreakBetween(char32_t before, char32_t after) {
  constexpr std::u32string_view kNeverLast = U"(「『（“";
  constexpr std::u32string_view kNeverFirst =
      U"),.:!?、。，．：；！？」』）”ーァィゥェォッャュョっゃゅょ";
  return before > U' ' && after > U' ' &&
         (IsWrittenWithoutBlanks(before) || IsWrittenWithoutBlanks(after)) &&
         kNeverLast.find(before) == kNeverLast.npos && kNeverFirst.find(after) == kNeverFirst.npos;
}
