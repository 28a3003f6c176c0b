// Measuring, cutting and wrapping text in cells. Colour sequences and width markers take no room.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/text.h"

// Whether the character's glyph takes two cells.
bool IsWideGlyph(char16_t character);

// UEFI's marks for a change between narrow and wide glyphs; they are not drawn.
constexpr bool IsWidthMarker(char16_t character) {
  return character == u'\xFFF0' || character == u'\xFFF1';
}

size_t TextColumns(std::u16string_view text);

// How many leading characters fit. Never ends inside a colour sequence.
size_t FitTextToColumns(std::u16string_view text, size_t columns);

// Those characters.
inline std::u16string_view CutToColumns(std::u16string_view text, size_t columns) {
  return text.substr(0, FitTextToColumns(text, columns));
}

// A copy of the text; when it is wider than `limit`, of its first `kept` columns and "...".
[[nodiscard]] WideString Ellipsized(std::u16string_view text, size_t limit, size_t kept);

// Takes the first line off `text`. LF, CR and CR LF each end a line.
std::u16string_view TakeLine(std::u16string_view& text);

struct WrappedText {
  WideString Text;  // Every line ends in LF. Null when memory ran out.
  size_t LineCount = 0;
};

// Breaks the text at blanks into lines of at most `width` cells. A line begins with the last
// colour sequence before it, so each can be drawn on its own.
WrappedText WrapText(std::u16string_view text, size_t width);

// The LineCount that WrapText would give.
size_t CountWrappedLines(std::u16string_view text, size_t width);

// The characters that may be typed into any field, a password's included.
constexpr bool IsPrintableAscii(char16_t character) {
  return character >= u' ' && character <= u'~';
}
