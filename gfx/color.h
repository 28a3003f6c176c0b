// Colours as callers name them, and pixels as bitmaps store them.
#pragma once

#include <array>
#include <cstdint>

namespace gfx {

// 0xAARRGGBB with straight alpha.
using Color = uint32_t;
// 0xAARRGGBB with the channels already multiplied by alpha. An opaque one is also a Blt pixel.
using Pixel = uint32_t;

inline constexpr uint8_t kOpaque = 255;

inline constexpr Color kTransparent = 0;
inline constexpr Color kBlack = 0xFF000000;
inline constexpr Color kWhite = 0xFFFFFFFF;

constexpr uint8_t AlphaOf(Color color) { return static_cast<uint8_t>(color >> 24); }
constexpr uint8_t RedOf(Color color) { return static_cast<uint8_t>(color >> 16); }
constexpr uint8_t GreenOf(Color color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t BlueOf(Color color) { return static_cast<uint8_t>(color); }

constexpr Color Argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}

constexpr Color WithAlpha(Color color, uint8_t alpha) {
  return Argb(alpha, RedOf(color), GreenOf(color), BlueOf(color));
}

// a x b / 255, rounded to nearest.
constexpr uint8_t MultiplyAlpha(uint8_t a, uint8_t b) {
  const uint32_t product = uint32_t{a} * b + 128;
  return static_cast<uint8_t>((product + (product >> 8)) >> 8);
}

// MultiplyAlpha on all four channels, two at a time.
constexpr Pixel ScalePixel(Pixel pixel, uint8_t alpha) {
  constexpr uint32_t kEvenBytes = 0x00FF00FF;
  constexpr uint32_t kHalves = 0x00800080;
  const auto scale = [alpha](uint32_t pair) {
    const uint32_t product = (pair & kEvenBytes) * alpha + kHalves;
    return ((product + ((product >> 8) & kEvenBytes)) >> 8) & kEvenBytes;
  };
  return scale(pixel) | scale(pixel >> 8) << 8;
}

constexpr Pixel Premultiply(Color color) { return ScalePixel(color | kBlack, AlphaOf(color)); }

// Four rows (red, green, blue, alpha) of five terms: the factors of the straight red, green, blue
// and alpha, and an offset in channel units (0 to 255).
using ColorMatrix = std::array<float, 20>;

}  // namespace gfx
