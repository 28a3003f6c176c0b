// The part of the screen that has to be composed again: a few rectangles that do not overlap.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "gfx/geometry.h"

class CDirtyRegion {
 public:
  static constexpr size_t kMaxRects = 40;

  // Merges the part of `rect` that is on the screen with all it touches. One rectangle too many
  // makes the region the whole screen.
  void Add(const gfx::IntRect& rect, const gfx::IntRect& screen);
  void Clear() { Count_ = 0; }

  std::span<const gfx::IntRect> Rects() const { return std::span{Rects_}.first(Count_); }

 private:
  std::array<gfx::IntRect, kMaxRects> Rects_;
  size_t Count_ = 0;
};
