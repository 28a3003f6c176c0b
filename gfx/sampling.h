// Per-pixel work in integers: walking through a transform, filtering a bitmap, a colour matrix.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gfx/bitmap.h"
#include "gfx/geometry.h"

namespace gfx {

// Where a transform takes the centres of a row of pixels, in fixed point.
class Walker {
 public:
  static constexpr int32_t kFractionBits = 24;
  static constexpr int64_t kOne = int64_t{1} << kFractionBits;

  Walker(const Matrix& transform, int32_t x, int32_t y);

  int64_t X() const { return X_; }
  int64_t Y() const { return Y_; }
  void Step() {
    X_ += StepX_;
    Y_ += StepY_;
  }

 private:
  int64_t StepX_;
  int64_t StepY_;
  int64_t X_;
  int64_t Y_;
};

// What lies beyond the sampled area.
enum class Edge : uint8_t {
  Repeat,       // keeps the borders of a stretched picture crisp
  Transparent,  // smooths the borders of a rotated one
};

// Fills a run with the bilinear samples of `area` at the walker's positions.
void SampleBitmap(const Bitmap& bitmap, const IntRect& area, Edge edge, Walker walker,
                  std::span<Pixel> run);

class ColorFilter {
 public:
  explicit ColorFilter(const ColorMatrix& matrix);

  void Apply(std::span<Pixel> run) const;

 private:
  Color Map(Color color) const;

  std::array<int32_t, std::tuple_size_v<ColorMatrix>> Terms_;
};

}  // namespace gfx
