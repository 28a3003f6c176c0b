// A picture in memory: premultiplied ARGB pixels, top row first, rows without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "gfx/color.h"
#include "gfx/geometry.h"
#include "gfx/plane.h"

namespace gfx {

class Bitmap : public Plane<Pixel> {
 public:
  // An empty bitmap: drawing it or into it does nothing.
  constexpr Bitmap() = default;

  // A transparent bitmap. Nothing for a size of 0 or less, an absurd size, or without memory.
  static std::optional<Bitmap> Create(int32_t width, int32_t height);

  void Erase(Color color = kTransparent);

  // The owner's promise that every pixel has full alpha; such a bitmap is copied, not blended.
  bool IsOpaque() const { return Opaque_; }
  void SetOpaque(bool opaque) { Opaque_ = opaque; }
  // Sets the promise from the pixels themselves.
  void DetectOpaque();

 private:
  bool Opaque_ = false;
};

}  // namespace gfx
