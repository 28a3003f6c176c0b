#include "gfx/blur.h"

#include <algorithm>
#include <array>

namespace gfx {
namespace {

constexpr int32_t kMaxRadius = 64;

// The running sum of a window of cells, each byte of a cell on its own.
template <typename T>
class Window {
 public:
  explicit Window(int32_t size) : Reciprocal_(((1 << kShift) + size - 1) / size) {}

  void Slide(T entering, T leaving) {
    for (size_t i = 0; i < sizeof(T); ++i) Sums_[i] += Byte(entering, i) - Byte(leaving, i);
  }

  // Rounded down; the reciprocal is exact for every sum that a window can hold.
  T Average() const {
    uint32_t cell = 0;
    for (size_t i = 0; i < sizeof(T); ++i) cell |= (Sums_[i] * Reciprocal_ >> kShift) << (8 * i);
    return static_cast<T>(cell);
  }

 private:
  static constexpr int32_t kShift = 23;

  static uint32_t Byte(T cell, size_t index) { return static_cast<uint8_t>(cell >> (8 * index)); }

  uint32_t Reciprocal_;
  std::array<uint32_t, sizeof(T)> Sums_{};
};

// Blurs the rows of `source` into the columns of `target`: done twice, it blurs both ways.
template <typename T>
void BlurAndTranspose(const Plane<T>& source, Plane<T>& target, int32_t radius) {
  const int32_t last = source.Width() - 1;
  for (int32_t y = 0; y < source.Height(); ++y) {
    const auto row = source.Row(y);
    Window<T> window{2 * radius + 1};
    for (int32_t x = -radius; x <= radius; ++x) window.Slide(row[std::clamp(x, 0, last)], 0);
    for (int32_t x = 0; x <= last; ++x) {
      target.Row(x)[y] = window.Average();
      window.Slide(row[std::min(x + radius + 1, last)], row[std::max(x - radius, 0)]);
    }
  }
}

template <typename T>
bool BoxBlur(Plane<T>& plane, std::initializer_list<int32_t> radii) {
  Plane<T> transposed;
  if (!transposed.Allocate(plane.Height(), plane.Width())) return false;
  for (const int32_t radius : radii) {
    if (radius <= 0) continue;
    BlurAndTranspose(plane, transposed, radius);
    BlurAndTranspose(transposed, plane, radius);
  }
  return true;
}

}  // namespace

void BlurBitmap(Bitmap& bitmap, int32_t radius) {
  if (!BoxBlur<Pixel>(bitmap, {std::min(radius, kMaxRadius)})) return;
  for (Pixel& pixel : bitmap.Pixels()) pixel |= kBlack;
}

int32_t BlurMargin(const Blur& blur) { return std::clamp(Ceil(blur.Radius), 0, kMaxRadius); }

bool BlurMask(Mask& mask, const Blur& blur) {
  Plane<uint8_t>& coverage = mask.Coverage();
  Plane<uint8_t> sharp;
  if (blur.Style == BlurStyle::Outer) {
    if (!sharp.Allocate(coverage.Width(), coverage.Height())) return false;
    std::ranges::copy(coverage.Pixels(), sharp.Pixels().begin());
  }

  // Three box blurs come within a few percent of a Gaussian one.
  const int32_t margin = BlurMargin(blur);
  if (!BoxBlur(coverage, {(margin + 2) / 3, (margin + 1) / 3, margin / 3})) return false;

  const auto blurred = coverage.Pixels();
  std::ranges::transform(sharp.Pixels(), blurred, blurred.begin(), [](uint8_t shape, uint8_t soft) {
    return MultiplyAlpha(soft, kOpaque - shape);
  });
  return true;
}

}  // namespace gfx
