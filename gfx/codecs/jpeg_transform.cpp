#include "gfx/codecs/jpeg_transform.h"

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

// The odd part multiplies its own rounding errors, so both passes work on values with a fraction.
constexpr int kWorkingFractionBits = 8;

constexpr int64_t ToWorking(int16_t coefficient) {
  return int64_t{coefficient} << kWorkingFractionBits;
}

constexpr int16_t ToSample(int64_t value) {
  return static_cast<int16_t>((value + (1 << (kWorkingFractionBits - 1))) >> kWorkingFractionBits);
}

// What the transform makes of eight values of which only the first is set.
constexpr int64_t FlatIdct8(int64_t first) { return Scale(first, kCosQuarterPi) >> 1; }

// The inverse DCT of the eight values that `load` gives by index; `store` takes the results.
template <typename Load, typename Store>
void JpegIdct8(Load load, Store store) {
  constexpr size_t kLast = kJpegBlockSide - 1;
  std::array<int64_t, kJpegBlockSide> x;
  for (size_t i = 0; i < kJpegBlockSide; ++i) x[i] = load(i);

  if ((x[1] | x[2] | x[3] | x[4] | x[5] | x[6] | x[7]) == 0) {
    for (size_t i = 0; i < kJpegBlockSide; ++i) store(i, FlatIdct8(x[0]));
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
    store(i, (even[i] + scaled) >> 1);
    store(kLast - i, (even[i] - scaled) >> 1);
  }
}

}  // namespace

void JpegInverseDct(JpegBlock& block) {
  std::array<std::array<int64_t, kJpegBlockSide>, kJpegBlockSide> rows;
  for (size_t y = 0; y < kJpegBlockSide; ++y) {
    JpegIdct8([&](size_t x) { return ToWorking(block[y * kJpegBlockSide + x]); },
              [&](size_t x, int64_t value) { rows[y][x] = value; });
  }
  for (size_t x = 0; x < kJpegBlockSide; ++x) {
    JpegIdct8([&](size_t y) { return rows[y][x]; },
              [&](size_t y, int64_t value) { block[y * kJpegBlockSide + x] = ToSample(value); });
  }
}

int16_t JpegFlatSample(int16_t dc) { return ToSample(FlatIdct8(FlatIdct8(ToWorking(dc)))); }

}  // namespace gfx
