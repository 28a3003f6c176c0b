// What the 2D kit needs from the layers above it.
#pragma once

#include <cstdint>
#include <span>

namespace gfx {

// The TrueType font that the driver carries.
std::span<const uint8_t> BuiltInFontData();

}  // namespace gfx
