/*
 * Simulates a text screen as rows of cells and lets tests read back what was printed. OutputString
 * records the raw text, then moves the cursor or stores characters through Put, and FeedLine
 * scrolls when the last row is full. The cursor, mode and attribute live in Mode_, which callers
 * of the protocol can also see. SetMode rebuilds the rows, so it has to run before any output.
 */
#include "tests/firmware/text_console.h"

namespace firmware {
namespace {

// The empty entry is a mode number that is counted in MaxMode but that QueryMode refuses.
constexpr TextConsole::Position kModeSizes[] = {{80, 25}, {0, 0}, {100, 31}};

EFI_STATUS QueryMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* /*self*/, size_t mode, size_t* columns,
                     size_t* rows) {
  if (mode >= std::size(kModeSizes) || kModeSizes[mode].Column == 0) return EFI_UNSUPPORTED;
  *columns = kModeSizes[mode].Column;
  *rows = kModeSizes[mode].Row;
  return EFI_SUCCESS;
}

}  // namespace

TextConsole::TextConsole(HandleDatabase& handles)
    : Device(handles),
      Output_{
          {Thunk<&TextConsole::Reset>::Call, Thunk<&TextConsole::OutputString>::Call, Succeed,
           QueryMode, Thunk<&TextConsole::SetMode>::Call, Thunk<&TextConsole::SetAttribute>::Call,
           Thunk<&TextConsole::ClearScreen>::Call, Thunk<&TextConsole::SetCursorPosition>::Call,
           Thunk<&TextConsole::EnableCursor>::Call, &Mode_},
          this} {
  Mode_.MaxMode = std::size(kModeSizes);
  // Sets up the rows and cursor before the protocol is offered.
  Reset(false);
  Offer(&Output_);
  Plug();
}

std::u16string TextConsole::Row(size_t row) const {
  std::u16string text = WholeRow(row);
  // For a blank row the search gives npos, and adding 1 wraps to 0, so the whole row is erased.
  return text.erase(text.find_last_not_of(u' ') + 1);
}

std::optional<TextConsole::Position> TextConsole::Find(std::u16string_view text) const {
  for (size_t row = 0; row < Rows(); ++row) {
    // Matches only within one row, so text that wrapped is not found. Trailing spaces still count
    // here, unlike in Row.
    const size_t column = WholeRow(row).find(text);
    if (column != std::u16string::npos) return Position{column, row};
  }
  return std::nullopt;
}

std::string TextConsole::Text() const {
  std::string text;
  for (size_t row = 0; row < Rows(); ++row) text += ToUtf8(Row(row)) + '\n';
  return text;
}

std::u16string TextConsole::WholeRow(size_t row) const {
  std::u16string text;
  for (const Cell& cell : Rows_.at(row)) text += cell.Character;
  return text;
}

// Writing the last cell of the last row scrolls the screen, as it does on a real console.
void TextConsole::Put(char16_t character) {
  Rows_[static_cast<size_t>(Mode_.CursorRow)][static_cast<size_t>(Mode_.CursorColumn)] = {
      character, Blank().Attribute};
  // In a row of 80, writing column 79 makes the column 80, so the cursor wraps at once and not at
  // the next character.
  if (std::cmp_less(++Mode_.CursorColumn, Columns())) return;
  Mode_.CursorColumn = 0;
  FeedLine();
}

// Leaves the column alone; Put resets it first, and printed text needs its own carriage return.
void TextConsole::FeedLine() {
  if (std::cmp_less(Mode_.CursorRow + 1, Rows())) {
    ++Mode_.CursorRow;
    return;
  }
  // Scrolls by adding a blank row below and dropping the top one, so the cursor stays on the last
  // row.
  Rows_.emplace_back(Columns(), Blank());
  Rows_.pop_front();
}

EFI_STATUS TextConsole::Reset(bool /*extendedVerification*/) {
  Mode_.Attribute = EFI_TEXT_ATTR(EFI_LIGHTGRAY, EFI_BLACK);
  return SetMode(0);
}

EFI_STATUS TextConsole::OutputString(const char16_t* text) {
  ++OutputCalls;
  // Keeps control characters too, and text that later scrolls away or is cleared.
  Transcript += text;
  for (const char16_t character : std::u16string_view{text}) {
    switch (character) {
      case CHAR_BACKSPACE:
        // Stops at the left edge without going back a row, and does not erase the cell.
        Mode_.CursorColumn = std::max(Mode_.CursorColumn - 1, 0);
        break;
      case CHAR_LINEFEED:
        FeedLine();
        break;
      case CHAR_CARRIAGE_RETURN:
        Mode_.CursorColumn = 0;
        break;
      // These switch character width and take up no cell.
      case NARROW_CHAR:
      case WIDE_CHAR:
        break;
      default:
        Put(character);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::SetMode(size_t mode) {
  size_t columns = 0;
  size_t rows = 0;
  // An unsupported mode is refused before anything changes.
  if (EFI_ERROR(QueryMode(&Output_, mode, &columns, &rows))) return EFI_UNSUPPORTED;
  const bool changed = std::cmp_not_equal(Mode_.Mode, mode);
  Mode_.Mode = static_cast<int32_t>(mode);
  Rows_.assign(rows, std::vector<Cell>(columns));
  // Runs only if the mode number differs, when the new rows exist but the cursor has not yet been
  // moved.
  if (changed && ModeChanged) ModeChanged();
  // Also moves the cursor to the origin, since after going from 100 by 31 to 80 by 25 its old
  // place may be outside the screen.
  return ClearScreen();
}

EFI_STATUS TextConsole::SetAttribute(size_t attribute) {
  if (attribute >= EFI_WIDE_ATTRIBUTE) return EFI_UNSUPPORTED;
  Mode_.Attribute = static_cast<int32_t>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::ClearScreen() {
  for (auto& row : Rows_) row.assign(row.size(), Blank());
  return SetCursorPosition(0, 0);
}

EFI_STATUS TextConsole::SetCursorPosition(size_t column, size_t row) {
  // Positions count from zero, so 80 by 25 allows up to column 79 and row 24. A refused position
  // leaves the cursor where it was.
  if (column >= Columns() || row >= Rows()) return EFI_UNSUPPORTED;
  Mode_.CursorColumn = static_cast<int32_t>(column);
  Mode_.CursorRow = static_cast<int32_t>(row);
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::EnableCursor(bool visible) {
  Mode_.CursorVisible = visible;
  return EFI_SUCCESS;
}

}  // namespace firmware
