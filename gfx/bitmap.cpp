#include "gfx/bitmap.h"

#include <algorithm>

#include "gfx/blend.h"

namespace gfx {

std::optional<Bitmap> Bitmap::Create(int32_t width, int32_t height) {
  Bitmap bitmap;
  if (!bitmap.Allocate(width, height)) return std::nullopt;
  return bitmap;
}

void Bitmap::Erase(Color color) { FillPixels(Pixels(), Premultiply(color)); }

void Bitmap::DetectOpaque() {
  Opaque_ = std::ranges::all_of(Pixels(), [](Pixel pixel) { return AlphaOf(pixel) == kOpaque; });
}

}  // namespace gfx
