// PNG pictures, through libpng.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "gfx/bitmap.h"

namespace gfx {

bool IsPng(std::span<const uint8_t> data);

// Nothing for malformed data or without memory.
std::optional<Bitmap> DecodePng(std::span<const uint8_t> data);

}  // namespace gfx
