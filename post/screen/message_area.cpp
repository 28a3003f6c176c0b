#include "post/screen/message_area.h"

#include <algorithm>
#include <span>

#include "platform/color_sequence.h"
#include "textui/drawing.h"
#include "textui/screen_cover.h"
#include "textui/text_layout.h"

namespace {

using TextView = std::u16string_view;

std::span<TextCell> AreaRow(size_t row) {
  return std::span{gScreen->Rows[row]}.first(gPostArea.ColumnLimit);
}

void ScrollPostArea() {
  if (gPostArea.Top >= gPostArea.RowLimit) return;
  for (size_t row = gPostArea.Top; row < gPostArea.RowLimit; ++row) {
    std::ranges::copy(AreaRow(row + 1), AreaRow(row).begin());
  }
  std::ranges::fill(AreaRow(gPostArea.RowLimit), kBlankCell);
}

void MakeRoomAtCursor() {
  if (gPostArea.CursorRow <= gPostArea.RowLimit) return;
  ScrollPostArea();
  gPostArea.CursorRow = gPostArea.RowLimit;
}

void StartNewLine() {
  ++gPostArea.CursorRow;
  gPostArea.CursorColumn = 0;
}

// Writes a text without line breaks. Its colour carries over onto the rows that it wraps to.
void WriteWrapping(TextView text, size_t columnLimit) {
  TextView color;
  for (;; StartNewLine()) {
    MakeRoomAtCursor();
    const size_t column = gPostArea.CursorColumn;
    const size_t room = columnLimit - std::min(column, columnLimit);
    const TextView piece =
        text.substr(0, column == 0 ? FitAtLeastOneGlyph(text, room) : FitTextToColumns(text, room));
    WriteTextAt(column, gPostArea.CursorRow, piece, gPostArea.Attribute, color);
    gPostArea.CursorColumn += TextColumns(piece);

    text.remove_prefix(piece.size());
    if (text.empty()) return;
    if (const TextView last = ExtractColorSequence(piece); !last.empty()) color = last;
  }
}

void WriteMessage(TextView text, size_t columnLimit) {
  // A dialog that is up must neither scroll with the lines nor be written over.
  const ScreenCover::Lifted dialogs;
  for (;;) {
    const TextView segment = text.substr(0, text.find_first_of(u"\r\n"));
    WriteWrapping(segment, columnLimit);
    text.remove_prefix(segment.size());
    if (text.empty()) return;

    if (text.front() == u'\n') ++gPostArea.CursorRow;
    gPostArea.CursorColumn = 0;
    text.remove_prefix(1);
  }
}

// Moves the lines printed so far to `top`, dropping the oldest of them if they do not all fit.
void MoveLines(size_t top) {
  const ScreenCover::Lifted dialogs;
  const std::span rows{gScreen->Rows};
  const size_t unfinished = gPostArea.CursorColumn > 0 ? 1 : 0;
  const size_t end = std::min(gPostArea.CursorRow + unfinished, rows.size());
  const size_t count = std::min(end, gPostArea.RowLimit + 1 - top);

  // With the rows around them blank, moving the lines is a rotation of the whole image.
  const size_t first = end - count;
  for (size_t row = 0; row < rows.size(); ++row) {
    if (row < first || row >= end) rows[row].fill(kBlankCell);
  }
  std::rotate(rows.begin(), rows.begin() + (first + rows.size() - top) % rows.size(), rows.end());

  gPostArea.Top = top;
  gPostArea.CursorRow = top + count - unfinished;
}

void KeepAreaOnScreen() {
  gPostArea.RowLimit = std::min(gPostArea.RowLimit, gScreenRows - 1);
  gPostArea.ColumnLimit = std::min(gPostArea.ColumnLimit, gScreenColumns);
}

}  // namespace

void PrintPostMessage(TextView text, PostMessageMode mode) {
  if (!gScreen) return;
  KeepAreaOnScreen();
  const size_t firstRow = std::min(gPostArea.Top, gPostArea.CursorRow);
  const bool wholeLine = mode == PostMessageMode::WholeLine;
  WriteMessage(text, wholeLine ? gPostArea.ColumnLimit : gScreenColumns);
  if (gPostArea.Placed) {
    MarkRowsDirty(firstRow, gPostArea.CursorRow);
    FlushScreenBuffer();
  }
  if (wholeLine) StartNewLine();
}

void SetPostMessageTop(size_t logoRows) {
  if (!gScreen) return;
  KeepAreaOnScreen();
  if (!gPostArea.Placed) MoveLines(std::min(logoRows, gPostArea.RowLimit));
  gPostArea.Placed = true;
  MarkRowsDirty(gPostArea.Top, gScreenRows - 1);
  FlushScreenBuffer();
}
