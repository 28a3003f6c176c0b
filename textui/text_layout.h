// Measuring, cutting and wrapping text in cells. Colour sequences and width markers take no room.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/text.h"

// Whether the character's glyph takes two cells.
bool IsWideGlyph(char16_t character);

// What a text begins with: one glyph, or something that takes no room.
struct TextUnit {
  size_t Length;  // In characters.
  size_t Columns;
};

// `text` must not be empty.
TextUnit FirstTextUnit(std::u16string_view text);

size_t TextColumns(std::u16string_view text);
size_t WidestLineColumns(std::u16string_view text);

// How many leading characters fit. Never ends inside a colour sequence.
size_t FitTextToColumns(std::u16string_view text, size_t columns);

// The same, but takes one glyph even if it is too wide, so that a loop over a text advances.
size_t FitAtLeastOneGlyph(std::u16string_view text, size_t columns);

// The leading characters that fit.
inline std::u16string_view CutToColumns(std::u16string_view text, size_t columns) {
  return text.substr(0, FitTextToColumns(text, columns));
}

// A copy of the text that fits: when it is too wide, its end is replaced by "...".
[[nodiscard]] WideString Ellipsized(std::u16string_view text, size_t columns);

// Takes the first line off `text`. LF, CR and CR LF each end a line.
std::u16string_view TakeLine(std::u16string_view& text);

struct WrappedText {
  WideString Text;  // Every line ends in LF. Null when memory ran out.
  size_t LineCount = 0;
};

// Breaks the text between words into lines of at most `width` cells. A line begins with the last
// colour sequence before it, so each can be drawn on its own.
WrappedText WrapText(std::u16string_view text, size_t width);

// The LineCount that WrapText would give.
size_t CountWrappedLines(std::u16string_view text, size_t width);
