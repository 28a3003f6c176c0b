// The scrolling area of the POST screen in which the firmware's modules print their lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct PostMessageArea {
  size_t Top = 0;
  size_t RowLimit = 0;     // The last row.
  size_t ColumnLimit = 0;  // Where whole lines wrap.
  size_t CursorRow = 0;    // May be one past RowLimit: the area scrolls when that row is needed.
  size_t CursorColumn = 0;
  uint8_t Attribute = 0;
  bool Placed = false;  // Until the POST screen is drawn, messages only collect in the image.
};

inline constinit PostMessageArea gPostArea;

enum class PostMessageMode : uint8_t {
  Continue,   // Leaves the cursor behind the text, and wraps at the edge of the screen.
  WholeLine,  // Leaves it at the start of the next row, and wraps at the column limit.
};

void PrintPostMessage(std::u16string_view text, PostMessageMode mode);

// The first call moves the area under the logo, keeping the last lines that fit. Every call shows
// the lines.
void SetPostMessageTop(size_t logoRows);
