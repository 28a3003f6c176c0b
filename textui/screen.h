// The text screen in memory. Everything is drawn into a working image; a flush sends the console,
// which is slow, only what differs from a shadow of what it already shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/pool.h"
#include "platform/uefi/base.h"
#include "textui/colors.h"

// The two layouts that the screens are designed for. The console may dictate one in between.
inline constexpr size_t kSmallScreenRows = 24;
inline constexpr size_t kSmallScreenColumns = 80;
inline constexpr size_t kLargeScreenRows = 31;
inline constexpr size_t kLargeScreenColumns = 100;

inline constinit size_t gScreenRows = kLargeScreenRows;
inline constinit size_t gScreenColumns = kLargeScreenColumns;

// Sets the geometry, limited to that of the large layout.
void SetScreenLayout(size_t rows, size_t columns);

// A wide glyph is stored in its first cell; the cell after it is then ignored.
struct TextCell {
  char16_t Character = 0;
  uint8_t Attribute = 0;

  constexpr bool operator==(const TextCell&) const = default;
};

inline constexpr TextCell kBlankCell = {u' ', kDefaultAttribute};
// In the shadow: it is not known what the console shows there.
inline constexpr TextCell kUnknownCell = {};

struct CellRect {
  size_t Column = 0;
  size_t Row = 0;
  size_t Width = 0;
  size_t Height = 0;

  constexpr bool Contains(size_t column, size_t row) const {
    return column >= Column && column - Column < Width && row >= Row && row - Row < Height;
  }
  constexpr bool operator==(const CellRect&) const = default;
};

// Every layout uses the top left of the same grid, so a change of layout moves nothing.
struct TEXT_SCREEN_IMAGE : PoolObject {
  using Row = std::array<TextCell, kLargeScreenColumns>;

  void Fill(TextCell cell) {
    for (Row& row : Rows) row.fill(cell);
  }

  std::array<Row, kLargeScreenRows> Rows;
};

inline constinit std::unique_ptr<TEXT_SCREEN_IMAGE> gScreen;
inline constinit std::unique_ptr<TEXT_SCREEN_IMAGE> gScreenShadow;

// Makes both images anew: the working one blank, the shadow unknown.
EFI_STATUS AllocateScreenBuffers();
// For a start-up that fails.
void FreeScreenBuffers();

// A row of the working image, and one of the shadow. Empty off the screen, so that whatever draws
// through them is clipped.
std::span<TextCell> ScreenRow(size_t row);
std::span<TextCell> ShadowRow(size_t row);

// Blanks the working image; marks nothing.
void ClearScreenBuffer();
// Clears the console, hides its cursor and leaves the working image alone.
void ClearConsole();
// Clears both, and marks every row.
void ClearScreen();
// After something else has drawn on the console: the next flush of a row rewrites all of it.
void InvalidateScreenShadow();
// After the display was cleared some other way. Pictures count as blank: a flush leaves them alone.
void AssumeConsoleBlank();

// A copy of the working image; null without memory.
[[nodiscard]] std::unique_ptr<TEXT_SCREEN_IMAGE> SaveScreenBuffer();
// Puts a copy back and rewrites the whole console. Does nothing with null.
void RestoreScreenBuffer(std::unique_ptr<TEXT_SCREEN_IMAGE> saved);

// Drawing marks nothing: whoever draws marks the rows, first to last, and then flushes.
void MarkRowsDirty(size_t first, size_t last);
void MarkScreenDirty();
void FlushScreenBuffer();
