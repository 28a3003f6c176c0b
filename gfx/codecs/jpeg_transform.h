// The arithmetic of JPEG decoding, in 14-bit fixed point: inverse DCT and colour conversion.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "gfx/codecs/jpeg_segments.h"
#include "gfx/codecs/picture.h"

namespace gfx {

inline constexpr int kJpegFractionBits = 14;

// 8 x 8 coefficients or samples, row by row.
using JpegBlock = std::array<int16_t, kJpegBlockArea>;

// Turns coefficients into samples centred on 0, in place.
void JpegInverseDct(JpegBlock& block);

// The one value that all samples have when only the first coefficient is set.
int16_t JpegFlatSample(int16_t dc);

// What a pair of chroma samples, centred on 0, adds to the luminance in each channel.
struct JpegChroma {
  static constexpr int32_t kRedFromCr = 23400;
  static constexpr int32_t kGreenFromCb = 5638;
  static constexpr int32_t kGreenFromCr = 11700;
  static constexpr int32_t kBlueFromCb = 28190;
  static constexpr int kBlueCorrectionShift = 3;

  constexpr JpegChroma(int16_t cb, int16_t cr)
      : Red((kRedFromCr * cr) >> kJpegFractionBits),
        Green((-kGreenFromCb * cb - kGreenFromCr * cr) >> kJpegFractionBits),
        Blue((((kGreenFromCb * cb) >> kBlueCorrectionShift) + kBlueFromCb * cb) >>
             kJpegFractionBits) {}

  int32_t Red;
  int32_t Green;
  int32_t Blue;
};

// The opaque pixel for a luminance in pixel units.
constexpr uint32_t YCbCrToRgb(int32_t luma, const JpegChroma& chroma) {
  const auto channel = [luma](int32_t offset) {
    return static_cast<uint32_t>(std::clamp(luma + offset, 0, UINT8_MAX));
  };
  return PackOpaquePixel(channel(chroma.Red), channel(chroma.Green), channel(chroma.Blue));
}

}  // namespace gfx
