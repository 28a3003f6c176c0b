// The engine's own boot menu: a plain list in a box, which needs nothing but the text screen.
#include "engine/hii/strings.h"
#include "engine/hooks.h"
#include "platform/services.h"
#include "platform/uefi/console.h"
#include "post/boot/boot_now.h"
#include "resources/strings.h"
#include "textui/console.h"
#include "textui/drawing.h"
#include "textui/input_source.h"
#include "textui/text_layout.h"

namespace {

constexpr CellRect kTitleBox{17, 7, 35, 3};
constexpr size_t kTitleColumn = 30;
constexpr size_t kListTop = kTitleBox.Row + kTitleBox.Height - 1;
constexpr size_t kNameColumn = 20;
constexpr size_t kMarkColumn = kTitleBox.Column + kTitleBox.Width - 2;
constexpr size_t kMostRows = 8;
constexpr size_t kLongestName = 28;

// A menu opens where the last one was left.
constinit size_t gBootNowCursor = 0;
constinit size_t gBootNowFirstShown = 0;

size_t VisibleRows() { return std::min(gBootNowList.size(), kMostRows); }

void MoveCursor(size_t cursor) {
  if (cursor >= gBootNowList.size()) return;
  gBootNowCursor = cursor;
  const size_t lowest = cursor + 1 - std::min(cursor + 1, VisibleRows());
  const size_t highest = std::min(cursor, gBootNowList.size() - VisibleRows());
  gBootNowFirstShown = std::clamp(gBootNowFirstShown, lowest, highest);
}

void PaintMenu() {
  const size_t rows = VisibleRows();
  const CellRect list{kTitleBox.Column, kListTop, kTitleBox.Width, rows + 2};
  FillScreenArea(list, kDefaultAttribute);
  WriteTextAt(kTitleColumn, kTitleBox.Row + 1, FetchHiiString(Str::BbsPopupTitle),
              kHighlightAttribute);
  DrawBox(kTitleBox);
  DrawBox(list);
  DrawSeparator(list.Column, list.Row, list.Width);

  for (size_t row = 0; row < rows; ++row) {
    const size_t index = gBootNowFirstShown + row;
    WriteTextAt(kNameColumn, kListTop + 1 + row, Ellipsized(gBootNowList[index], kLongestName),
                index == gBootNowCursor ? kHighlightAttribute : kDefaultAttribute);
  }
  if (gBootNowFirstShown > 0) WriteCellChar(GEOMETRICSHAPE_UP_TRIANGLE, kMarkColumn, kListTop + 1);
  if (gBootNowFirstShown + rows < gBootNowList.size()) {
    WriteCellChar(GEOMETRICSHAPE_DOWN_TRIANGLE, kMarkColumn, kListTop + rows);
  }
  MarkScreenDirty();
  FlushScreenBuffer();
}

// The chosen device; nothing for Esc.
std::optional<uint16_t> RunMenu() {
  for (;;) {
    PaintMenu();
    const KeyRecord key = ReadKeyWithTimeout().value_or(KeyRecord{});
    if (key.ScanCode == SCAN_ESC) return std::nullopt;
    if (key.ScanCode == SCAN_UP) MoveCursor(gBootNowCursor - 1);
    if (key.ScanCode == SCAN_DOWN) MoveCursor(gBootNowCursor + 1);
    if (key.UnicodeChar == CHAR_CARRIAGE_RETURN && gBootNowCursor < gBootNowList.size()) {
      return static_cast<uint16_t>(gBootNowCursor);
    }
  }
}

}  // namespace

void ShowBbsPopupMenu() {
  if (!gST->ConOut) return;
  RestoreConsoleMode();
  BlankGraphicsScreen();
  ClearScreen();
  if (gBootNowCursor >= gBootNowList.size()) gBootNowCursor = gBootNowFirstShown = 0;
  MoveCursor(gBootNowCursor);

  gBootNowSelection = RunMenu();
  if (!gBootNowSelection) RunHook(HOOK_PROCEED_TO_BOOT);
}
