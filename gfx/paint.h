// How a shape, a text or a bitmap is drawn. All are plain values for designated initialisers.
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/color.h"
#include "gfx/geometry.h"

namespace gfx {

enum class PaintStyle : uint8_t { Fill, Stroke };

enum class BlurStyle : uint8_t {
  Normal,  // soft inside and outside
  Outer,   // only the part outside the shape: a glow
};

struct Blur {
  float Radius = 0;  // how far the shape spreads, in pixels; 0 or less is sharp
  BlurStyle Style = BlurStyle::Normal;
};

// Runs from `Inner` at the centre to `Outer` at the radius and beyond. With a radius of 0 or less
// the paint's own colour is used.
struct RadialGradient {
  Point Center;
  float Radius = 0;
  gfx::Color Inner = kBlack;
  gfx::Color Outer = kTransparent;
};

struct Paint {
  gfx::Color Color = kBlack;
  PaintStyle Style = PaintStyle::Fill;  // of rectangles; lines are stroked and text is filled
  float StrokeWidth = 0;                // 0 is a hairline of one pixel
  bool AntiAlias = false;               // text is always anti-aliased
  std::optional<gfx::Blur> Blur = {};
  std::optional<RadialGradient> Gradient = {};
};

struct BitmapPaint {
  uint8_t Alpha = kOpaque;
  const ColorMatrix* Filter = nullptr;
};

}  // namespace gfx
