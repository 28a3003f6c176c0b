#include "textui/drawing.h"

#include <algorithm>

#include "textui/text_layout.h"

namespace {

TextCell* CellAt(size_t column, size_t row) {
  const std::span<TextCell> cells = ScreenRow(row);
  return column < cells.size() ? &cells[column] : nullptr;
}

void PutCell(size_t column, size_t row, char16_t character, uint8_t attribute = kKeepAttribute) {
  TextCell* const cell = CellAt(column, row);
  if (!cell) return;
  // The console would act on a control character, and the shadow would no longer be true.
  cell->Character = character < u' ' ? u' ' : character;
  if (attribute != kKeepAttribute) cell->Attribute = attribute;
}

void DrawLine(size_t column, size_t row, size_t width, char16_t left, char16_t right) {
  if (width == 0) return;
  WriteRepeatedAt(column, row, BOXDRAW_HORIZONTAL, width);
  PutCell(column, row, left);
  PutCell(column + width - 1, row, right);
}

}  // namespace

void WriteTextAt(size_t column, size_t row, std::u16string_view text, uint8_t attribute,
                 std::u16string_view carried) {
  uint8_t current =
      ApplyColorSequence(attribute, ParseColorSequence(carried).value_or(ColorSequence{}));
  while (!text.empty() && row < gScreenRows) {
    const TextUnit unit = FirstTextUnit(text);
    if (const auto sequence = ParseColorSequence(text)) {
      current = ApplyColorSequence(attribute, *sequence);
    }
    for (size_t cell = 0; cell < unit.Columns; ++cell) {
      PutCell(column, row, cell == 0 ? text.front() : u' ', current);
      if (++column < gScreenColumns) continue;
      column = 0;
      ++row;
    }
    text.remove_prefix(unit.Length);
  }
}

void WriteAlignedTextAt(size_t startColumn, size_t endColumn, size_t row, TextAlignment alignment,
                        std::u16string_view text, uint8_t attribute) {
  const size_t room = endColumn - std::min(startColumn, endColumn);
  if (alignment == TextAlignment::Center) text = CutToColumns(text, room);
  const size_t spare = room - std::min(room, TextColumns(text));
  const size_t indent = alignment == TextAlignment::Center  ? spare / 2
                        : alignment == TextAlignment::Right ? spare
                                                            : 0;
  WriteTextAt(startColumn + indent, row, text, attribute);
}

void WriteWrappedTextAt(size_t column, size_t row, size_t width, size_t maxLines,
                        std::u16string_view text, uint8_t attribute) {
  const WrappedText wrapped = WrapText(text, width);
  std::u16string_view rest = wrapped.Text;
  for (size_t line = 0; line < maxLines && !rest.empty(); ++line) {
    WriteTextAt(column, row + line, TakeLine(rest), attribute);
    // Two breaks in a row end one line here.
    if (rest.starts_with(u'\n')) rest.remove_prefix(1);
  }
}

void WriteRepeatedAt(size_t column, size_t row, char16_t character, size_t count,
                     uint8_t attribute) {
  for (size_t i = 0; i < std::min(count, gScreenColumns); ++i) {
    PutCell(column + i, row, character, attribute);
  }
}

void WriteCellChar(char16_t character, size_t column, size_t row) {
  PutCell(column, row, character, kHighlightAttribute);
}

void FillScreenArea(CellRect area, uint8_t attribute) {
  for (size_t row = area.Row; row - area.Row < area.Height && row < gScreenRows - 1; ++row) {
    const std::span<TextCell> cells = ScreenRow(row);
    if (cells.empty() || area.Column >= cells.size() - 1) return;
    const size_t width = std::min(area.Width, cells.size() - 1 - area.Column);
    std::ranges::fill(cells.subspan(area.Column, width), TextCell{u' ', attribute});

    // A wide glyph just left of the area would lose its right half.
    if (area.Column > 0 && IsWideGlyph(cells[area.Column - 1].Character)) {
      cells[area.Column - 1].Character = u' ';
    }
  }
}

void DrawBox(CellRect box) {
  if (box.Width == 0 || box.Height == 0) return;
  for (size_t y = 1; y < std::min(box.Height - 1, gScreenRows); ++y) {
    PutCell(box.Column, box.Row + y, BOXDRAW_VERTICAL);
    PutCell(box.Column + box.Width - 1, box.Row + y, BOXDRAW_VERTICAL);
  }
  DrawLine(box.Column, box.Row, box.Width, BOXDRAW_DOWN_RIGHT, BOXDRAW_DOWN_LEFT);
  DrawLine(box.Column, box.Row + box.Height - 1, box.Width, BOXDRAW_UP_RIGHT, BOXDRAW_UP_LEFT);
}

void DrawSeparator(size_t column, size_t row, size_t width) {
  DrawLine(column, row, width, BOXDRAW_VERTICAL_RIGHT, BOXDRAW_VERTICAL_LEFT);
}

void FillBoxWithFrame(CellRect box, uint8_t attribute, bool frame, bool shadow) {
  if (shadow) {
    FillScreenArea({box.Column + kShadowColumns, box.Row + kShadowRows, box.Width, box.Height},
                   EFI_BLACK | EFI_BACKGROUND_BLACK);
  }
  FillScreenArea(box, attribute);
  if (frame) DrawBox(box);
}
