// Lays UTF-16 text out in a rectangle and draws it, with colour sequences and a caret.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gui/view.h"

// The units of `text` up to and with the character that reaches `width`.
size_t CountCharsFitting(std::u16string_view text, const gfx::Font& font, int32_t width);

// The units of the first line of a text wrapped between words; at least one character.
size_t BreakLine(std::u16string_view text, const gfx::Font& font, int32_t width);

struct CTextBox;

// Removes the first line, as the box lays it out, from a text and returns it.
std::u16string_view TakeLine(const CTextBox& box, std::u16string_view& text);

// A plain value that borrows its text. Colour sequences take no room and count for no position.
struct CTextBox {
  static constexpr int32_t kCaretHeight = 16;

  int32_t LineHeight() const;
  // The height of the laid-out text; 0 for a rectangle without width.
  int32_t TextHeight() const;
  // The width of the whole text on one line.
  int32_t TextWidth() const;

  void Draw(gfx::Canvas& canvas, const gfx::Paint& paint) const;

  std::u16string_view Text;
  gfx::Font Font;
  gfx::Rect Rect;
  float SpacingMul = 1;  // line height = text size x SpacingMul + SpacingAdd
  float SpacingAdd = 0;
  Alignment Align = Alignment::Start;  // of each line
  bool MultiLine = true;
  bool BreakAtWords = true;
  bool UseColors = true;
  std::optional<size_t> Caret;
};
