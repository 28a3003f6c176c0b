// Box blurs: of a whole frame, and of the coverage masks behind glows.
#pragma once

#include <cstdint>

#include "gfx/bitmap.h"
#include "gfx/mask.h"
#include "gfx/paint.h"

namespace gfx {

// Averages each pixel with `radius` neighbours on every side, the edges repeated, and makes it
// opaque. Without working memory the bitmap stays as it is.
void BlurBitmap(Bitmap& bitmap, int32_t radius);

// The pixels by which a blur spreads a shape; a mask needs that empty margin around the shape.
int32_t BlurMargin(const Blur& blur);

// Blurs a mask in place. False without working memory.
[[nodiscard]] bool BlurMask(Mask& mask, const Blur& blur);

}  // namespace gfx
