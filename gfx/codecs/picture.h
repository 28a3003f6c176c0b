// What the JPEG and BMP codecs have in common: a picture as plain rows of opaque pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {

// Pixels are 0xFFRRGGBB, rows run top-down and have no padding. In memory that is both the order
// of Graphics Output's Blt and premultiplied ARGB.
inline constexpr uint32_t kOpaquePixel = 0xFF000000;

constexpr uint32_t PackOpaquePixel(uint32_t red, uint32_t green, uint32_t blue) {
  return kOpaquePixel | red << 16 | green << 8 | blue;
}

struct PictureSize {
  uint32_t Width = 0;
  uint32_t Height = 0;

  constexpr size_t PixelCount() const { return size_t{Width} * Height; }
  constexpr bool operator==(const PictureSize&) const = default;
};

// The codecs refuse pictures of this many pixels or more: their bytes would not count in 32 bits.
inline constexpr size_t kPicturePixelLimit = 0x40000000;

}  // namespace gfx
