#include "gfx/codecs/jpeg_transform.h"

#include <span>

namespace gfx {
namespace {

constexpr int64_t kCosQuarterPi = 11585;
constexpr int64_t kEvenRotationLow = 8867;    // sqrt(2) cos(3 pi / 8)
constexpr int64_t kEvenRotationHigh = 21407;  // sqrt(2) cos(pi / 8)
// 1 / (2 cos(k pi / 16)) for k = 1, 3, 5 and 7.
constexpr std::array<int64_t, 4> kOddScale = {8352, 9852, 14745, 41990};

// 64 bits, so that no coefficient of a corrupt file can overflow a product.
constexpr int64_t Scale(int64_t value, int64_t factor) {
  return (value * factor) >> kJpegFractionBits;
}

constexpr int16_t Halve(int64_t value) { return static_cast<int16_t>(value >> 1); }

// What the transform makes of eight values of which only the first is set.
constexpr int16_t FlatIdct8(int16_t first) { return Halve(Scale(first, kCosQuarterPi)); }

// The inverse DCT of the eight values that lie `Stride` apart.
template <size_t Stride>
void JpegIdct8(std::span<int16_t> values) {
  constexpr size_t kLast = kJpegBlockSide - 1;
  std::array<int64_t, kJpegBlockSide> x;
  for (size_t i = 0; i < kJpegBlockSide; ++i) x[i] = values[i * Stride];

  if ((x[1] | x[2] | x[3] | x[4] | x[5] | x[6] | x[7]) == 0) {
    const int16_t flat = FlatIdct8(values[0]);
    for (size_t i = 0; i < kJpegBlockSide; ++i) values[i * Stride] = flat;
    return;
  }

  const int64_t sum = Scale(x[0], kCosQuarterPi) + Scale(x[4], kCosQuarterPi);
  const int64_t difference = Scale(x[0], kCosQuarterPi) - Scale(x[4], kCosQuarterPi);
  const int64_t evenMix = Scale(x[2] + x[6], kCosQuarterPi);
  const int64_t evenLow = Scale(x[2] + evenMix, kEvenRotationLow);
  const int64_t evenHigh = Scale(x[2] - evenMix, kEvenRotationHigh);
  const std::array even = {sum + evenLow, difference + evenHigh, difference - evenHigh,
                           sum - evenLow};

  const int64_t middle = Scale(x[3] + x[5], kCosQuarterPi);
  const int64_t oddMix = Scale(x[1] + x[3] + x[5] + x[7], kCosQuarterPi);
  const int64_t oddLow = Scale(x[1] + x[3] + oddMix, kEvenRotationLow);
  const int64_t oddHigh = Scale(x[1] + x[3] - oddMix, kEvenRotationHigh);
  const std::array odd = {x[1] + middle + oddLow, x[1] - middle + oddHigh, x[1] - middle - oddHigh,
                          x[1] + middle - oddLow};

  for (size_t i = 0; i < even.size(); ++i) {
    const int64_t scaled = Scale(odd[i], kOddScale[i]);
    values[i * Stride] = Halve(even[i] + scaled);
    values[(kLast - i) * Stride] = Halve(even[i] - scaled);
  }
}

}  // namespace

void JpegInverseDct(JpegBlock& block) {
  const std::span<int16_t> values{block};
  for (size_t row = 0; row < kJpegBlockSide; ++row) {
    JpegIdct8<1>(values.subspan(row * kJpegBlockSide));
  }
  for (size_t column = 0; column < kJpegBlockSide; ++column) {
    JpegIdct8<kJpegBlockSide>(values.subspan(column));
  }
}

int16_t JpegFlatSample(int16_t dc) { return FlatIdct8(FlatIdct8(dc)); }

}  // namespace gfx
