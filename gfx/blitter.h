// Puts a paint's colour or gradient, or ready pixels, into a bitmap through a clip.
// All positions are pixels of the target.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "gfx/bitmap.h"
#include "gfx/mask.h"
#include "gfx/paint.h"

namespace gfx {

class Blitter {
 public:
  // `clip` lies inside the target and inside `clipMask`. `transform` places the gradient.
  Blitter(Bitmap& target, const IntRect& clip, const Mask* clipMask, const Paint& paint,
          const Matrix& transform);

  const IntRect& Clip() const { return Clip_; }

  void FillRect(const IntRect& rect, uint8_t coverage = kOpaque);
  void FillRow(int32_t x, int32_t y, std::span<const uint8_t> coverage);
  void FillMask(const Mask& mask, int32_t dx = 0, int32_t dy = 0);

  // Blends computed pixels over an area: `shade(x, y, run)` fills in each run of it.
  template <typename Shader>
  void Shade(const IntRect& rect, uint8_t alpha, const Shader& shade) {
    const IntRect area = rect.Intersection(Clip_);
    std::array<Pixel, kRunLength> buffer;
    for (int32_t y = area.Top; y < area.Bottom; ++y) {
      for (int32_t x = area.Left; x < area.Right; x += kRunLength) {
        const auto run = std::span{buffer}.first(std::min(kRunLength, area.Right - x));
        shade(x, y, run);
        BlendRun(x, y, run, alpha);
      }
    }
  }

 private:
  static constexpr int32_t kRunLength = 128;

  struct Ramp {
    Matrix ToUnitCircle;
    Color Inner;
    Color Outer;
  };

  void ShadePaint(int32_t x, int32_t y, std::span<Pixel> run) const;
  void BlendRun(int32_t x, int32_t y, std::span<Pixel> run, uint8_t alpha);
  bool IsPlainColor() const { return ClipMask_ == nullptr && !Gradient_; }

  Bitmap& Target_;
  IntRect Clip_;
  const Mask* ClipMask_;
  Pixel Color_;
  std::optional<Ramp> Gradient_;
};

}  // namespace gfx
