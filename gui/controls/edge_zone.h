// A small zone near the right end of a row, such as an icon's, for hit tests.
#pragma once

#include <cstdint>

// Written as the pixels that it covers, every bound inside: x counted from the row's right edge
// (0 is that edge, negative values lie to its left), y from the row's middle.
struct RightEndZone {
  int32_t FirstX;
  int32_t LastX;
  int32_t FirstY;
  int32_t LastY;

  constexpr bool Contains(int32_t x, int32_t y, int32_t rowWidth, int32_t rowHeight) const {
    const int32_t fromEdge = x - rowWidth;
    const int32_t fromMiddle = y - rowHeight / 2;
    return FirstX <= fromEdge && fromEdge <= LastX && FirstY <= fromMiddle && fromMiddle <= LastY;
  }
};
