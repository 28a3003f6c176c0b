#include "gfx/sampling.h"

#include <algorithm>

namespace gfx {
namespace {

constexpr int32_t kWeightBits = 8;
constexpr uint32_t kFullWeight = 1 << kWeightBits;

constexpr int32_t kTermBits = 10;
constexpr int32_t kTermLimit = 1 << 20;  // five products of a term and a channel fit in 31 bits
constexpr size_t kTermsPerRow = 5;

int64_t ToFixed(float value) {
  constexpr float kLimit = 1 << 20;
  return static_cast<int64_t>((value > -kLimit ? std::min(value, kLimit) : -kLimit) * Walker::kOne);
}

Pixel Mix(Pixel from, Pixel to, uint32_t weight) {
  constexpr uint32_t kEvenBytes = 0x00FF00FF;
  const auto mix = [weight](uint32_t a, uint32_t b) {
    const uint32_t sum = (a & kEvenBytes) * (kFullWeight - weight) + (b & kEvenBytes) * weight;
    return (sum >> kWeightBits) & kEvenBytes;
  };
  return mix(from, to) | mix(from >> 8, to >> 8) << 8;
}

// The two pixels around a position, and the weight of the second.
struct Neighbours {
  explicit Neighbours(int64_t position) {
    const int64_t steps = (position - Walker::kOne / 2) >> (Walker::kFractionBits - kWeightBits);
    First = static_cast<int32_t>(steps >> kWeightBits);
    Weight = steps & (kFullWeight - 1);
  }

  int32_t First;
  uint32_t Weight;
};

Color Unpremultiply(Pixel pixel) {
  const uint32_t alpha = AlphaOf(pixel);
  if (alpha == 0 || alpha == kOpaque) return pixel;
  const auto restore = [alpha](uint32_t channel) {
    return std::min<uint32_t>((channel * kOpaque + alpha / 2) / alpha, kOpaque);
  };
  return Argb(alpha, restore(RedOf(pixel)), restore(GreenOf(pixel)), restore(BlueOf(pixel)));
}

}  // namespace

// Stepping from column 0 makes a pixel independent of where its run starts, so a partial redraw
// gives exactly the pixels of a full one.
Walker::Walker(const Matrix& transform, int32_t x, int32_t y)
    : StepX_(ToFixed(transform.ScaleX)), StepY_(ToFixed(transform.SkewY)) {
  const Point rowStart = transform.Map({0.5F, static_cast<float>(y) + 0.5F});
  X_ = ToFixed(rowStart.X) + StepX_ * x;
  Y_ = ToFixed(rowStart.Y) + StepY_ * x;
}

void SampleBitmap(const Bitmap& bitmap, const IntRect& area, Edge edge, Walker walker,
                  std::span<Pixel> run) {
  const auto fetch = [&](int32_t x, int32_t y) {
    if (area.Contains(x, y)) return bitmap.Row(y)[x];
    if (edge == Edge::Transparent) return kTransparent;
    return bitmap.Row(
        std::clamp(y, area.Top, area.Bottom - 1))[std::clamp(x, area.Left, area.Right - 1)];
  };
  for (Pixel& pixel : run) {
    const Neighbours x{walker.X()};
    const Neighbours y{walker.Y()};
    const auto sampleRow = [&](int32_t row) {
      return Mix(fetch(x.First, row), fetch(x.First + 1, row), x.Weight);
    };
    pixel = Mix(sampleRow(y.First), sampleRow(y.First + 1), y.Weight);
    walker.Step();
  }
}

ColorFilter::ColorFilter(const ColorMatrix& matrix) {
  std::ranges::transform(matrix, Terms_.begin(), [](float term) {
    return std::clamp(Round(term * (1 << kTermBits)), -kTermLimit, kTermLimit);
  });
}

void ColorFilter::Apply(std::span<Pixel> run) const {
  for (Pixel& pixel : run) pixel = Premultiply(Map(Unpremultiply(pixel)));
}

Color ColorFilter::Map(Color color) const {
  const auto channel = [&](size_t row) {
    const auto terms = std::span{Terms_}.subspan(row * kTermsPerRow);
    const int32_t sum = terms[0] * RedOf(color) + terms[1] * GreenOf(color) +
                        terms[2] * BlueOf(color) + terms[3] * AlphaOf(color) + terms[4];
    return std::clamp<int32_t>((sum + (1 << (kTermBits - 1))) >> kTermBits, 0, kOpaque);
  };
  return Argb(channel(3), channel(0), channel(1), channel(2));
}

}  // namespace gfx
