// Coverage values (0 to 255) over an area: a glyph, a polygon clip, a shape about to be blurred.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/geometry.h"
#include "gfx/plane.h"

namespace gfx {

class Mask {
 public:
  // Covers nothing of `area` yet. On failure the mask is empty.
  [[nodiscard]] bool Allocate(const IntRect& area) {
    const bool allocated = Coverage_.Allocate(area.Width(), area.Height());
    Area_ = allocated ? area : IntRect{};
    return allocated;
  }

  const IntRect& Area() const { return Area_; }

  // The values of row `y` from column `x` to the right edge; the point must lie inside the area.
  std::span<uint8_t> From(int32_t x, int32_t y) {
    return Coverage_.Row(y - Area_.Top).subspan(x - Area_.Left);
  }
  std::span<const uint8_t> From(int32_t x, int32_t y) const {
    return const_cast<Mask*>(this)->From(x, y);
  }

  Plane<uint8_t>& Coverage() { return Coverage_; }

 private:
  IntRect Area_;
  Plane<uint8_t> Coverage_;
};

}  // namespace gfx
