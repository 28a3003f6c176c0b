// Sends the console what has changed in the working image, in as few calls as possible.

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/scope.h"
#include "platform/services.h"
#include "textui/console.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

namespace {

// Writing this many unchanged cells costs about as much as moving the cursor past them.
constexpr size_t kLongestUnchangedStretch = 10;

struct RowBand {
  size_t First;
  size_t Last;
};

constinit std::optional<RowBand> gDirtyRows;
constinit bool gFlushing = false;

using Cells = std::span<const TextCell>;

size_t GlyphCells(const TextCell& cell) { return IsWideGlyph(cell.Character) ? 2 : 1; }

// Remembers the console's attribute and cursor, to set them only when they differ.
class ConsoleWriter {
 public:
  explicit ConsoleWriter(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console) : Console_(console) {}

  void BeginRow(size_t row) {
    Console_.EnableCursor(&Console_, false);
    Row_ = row;
    Column_.reset();
  }

  // Writes cells of one attribute.
  void Write(size_t column, Cells cells) {
    std::array<char16_t, kLargeScreenColumns> buffer{};
    size_t length = 0;
    for (size_t cell = 0; cell < cells.size(); cell += GlyphCells(cells[cell])) {
      // Half a wide glyph would spill into the next row.
      const bool fits = cell + GlyphCells(cells[cell]) <= cells.size();
      buffer[length++] = fits ? cells[cell].Character : u' ';
    }
    if (Attribute_ != cells.front().Attribute) {
      Attribute_ = cells.front().Attribute;
      Console_.SetAttribute(&Console_, *Attribute_);
    }
    for (std::u16string_view text{buffer.data(), length}; !text.empty();) {
      if (Column_ != column) Console_.SetCursorPosition(&Console_, column, Row_);
      const bool wide = IsWideGlyph(text.front());
      const size_t glyphs = OutputGlyphsOfOneWidth(Console_, text);
      text.remove_prefix(glyphs);
      column += wide ? 2 * glyphs : glyphs;
      // A serial terminal that mirrors the screen may have shown each wide glyph in one cell.
      Column_ = wide ? std::nullopt : std::optional{column};
    }
  }

 private:
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& Console_;
  std::optional<uint8_t> Attribute_;
  std::optional<size_t> Column_;
  size_t Row_ = 0;
};

// The cells from the front of `row` that share its first attribute, in whole glyphs.
size_t RunLength(Cells row) {
  size_t length = 0;
  while (length < row.size() && row[length].Attribute == row.front().Attribute) {
    length += GlyphCells(row[length]);
  }
  return std::min(length, row.size());
}

struct ChangedGlyphs {
  size_t First;  // The cell of the first.
  size_t Last;   // The cell of the last.
};

// A glyph also counts as changed when the one before it overwrites half of what it replaces.
std::optional<ChangedGlyphs> FindChanges(Cells run, Cells shown) {
  std::optional<ChangedGlyphs> changes;
  bool brokenInto = false;
  for (size_t cell = 0; cell < run.size(); cell += GlyphCells(run[cell])) {
    if (!brokenInto && run[cell].Character == shown[cell].Character) continue;
    changes = {changes ? changes->First : cell, cell};
    const size_t lastCell = std::min(cell + GlyphCells(run[cell]), run.size()) - 1;
    brokenInto = IsWideGlyph(shown[lastCell].Character);
  }
  return changes;
}

// What to do with the front of a row.
struct Stretch {
  size_t Length;
  bool Written;
};

Stretch NextStretch(Cells row, Cells shown) {
  const size_t length = RunLength(row);
  const Cells run = row.first(length);
  if (length <= kLongestUnchangedStretch ||
      !std::ranges::equal(run, shown.first(length), {}, &TextCell::Attribute,
                          &TextCell::Attribute)) {
    return {length, true};
  }

  const auto changes = FindChanges(run, shown);
  if (!changes) return {length, false};
  if (changes->First > kLongestUnchangedStretch) return {changes->First, false};
  if (length - changes->Last <= kLongestUnchangedStretch) return {length, true};
  return {changes->Last + GlyphCells(run[changes->Last]), true};
}

void FlushRow(ConsoleWriter& writer, size_t row) {
  const std::span<TextCell> shown = ShadowRow(row);
  if (std::ranges::equal(ScreenRow(row), shown)) return;

  // A notification may draw meanwhile, and the shadow must get what was really written.
  const TEXT_SCREEN_IMAGE::Row cells = gScreen->Rows[row];
  // A character in the bottom right corner would scroll the console.
  const size_t end = row + 1 == gScreenRows ? shown.size() - 1 : shown.size();

  writer.BeginRow(row);
  for (size_t column = 0; column < end;) {
    const Cells rest = Cells{cells}.subspan(column, end - column);
    const Stretch stretch = NextStretch(rest, shown.subspan(column));
    if (stretch.Written) writer.Write(column, rest.first(stretch.Length));
    column += stretch.Length;
  }
  std::copy_n(cells.begin(), shown.size(), shown.begin());
}

}  // namespace

void MarkRowsDirty(size_t first, size_t last) {
  const RowBand known = gDirtyRows.value_or(RowBand{first, last});
  gDirtyRows = {std::min({known.First, first, last}), std::max({known.Last, first, last})};
}

void MarkScreenDirty() { MarkRowsDirty(0, gScreenRows - 1); }

void FlushScreenBuffer() {
  // A notification that interrupts a flush leaves its rows to that flush.
  if (!gST->ConOut || gFlushing) return;
  const ScopedValue flushing{gFlushing, true};

  ConsoleWriter writer{*gST->ConOut};
  while (const auto band = std::exchange(gDirtyRows, std::nullopt)) {
    for (size_t row = band->First; row <= band->Last && row < gScreenRows; ++row) {
      FlushRow(writer, row);
    }
  }
}
