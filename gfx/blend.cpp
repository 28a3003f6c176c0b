#include "gfx/blend.h"

#include <emmintrin.h>

#include <cstddef>

namespace gfx {
namespace {

// Four pixels. SSE2 is part of x86-64 and switched on by every UEFI firmware.
using Quad = __m128i;
constexpr size_t kQuad = 4;

Quad Load(const Pixel& first) { return _mm_loadu_si128(reinterpret_cast<const Quad*>(&first)); }
void Store(Pixel& first, Quad quad) { _mm_storeu_si128(reinterpret_cast<Quad*>(&first), quad); }
Quad Repeat(uint32_t value) { return _mm_set1_epi32(static_cast<int32_t>(value)); }

// ScalePixel on four pixels; `factors` holds each pixel's factor in both of its 16-bit halves.
Quad Scale(Quad pixels, Quad factors) {
  const auto multiply = [factors](Quad channels) {
    const Quad product = _mm_add_epi16(_mm_mullo_epi16(channels, factors), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(product, _mm_set1_epi16(257));
  };
  const Quad even = multiply(_mm_and_si128(pixels, _mm_set1_epi16(kOpaque)));
  const Quad odd = multiply(_mm_srli_epi16(pixels, 8));
  return _mm_or_si128(even, _mm_slli_epi16(odd, 8));
}

// The share of the background that each pixel lets through, as factors for Scale.
Quad Transparency(Quad pixels) {
  const Quad alpha = _mm_srli_epi32(pixels, 24);
  return _mm_xor_si128(_mm_or_si128(alpha, _mm_slli_epi32(alpha, 16)), _mm_set1_epi16(kOpaque));
}

Quad Over(Quad source, Quad target) {
  return _mm_adds_epu8(source, Scale(target, Transparency(source)));
}

Pixel Over(Pixel source, Pixel target) {
  return source + ScalePixel(target, kOpaque - AlphaOf(source));
}

bool IsClear(Quad pixels) {
  constexpr int32_t kAllBytes = 0xFFFF;
  return _mm_movemask_epi8(_mm_cmpeq_epi8(pixels, _mm_setzero_si128())) == kAllBytes;
}

bool IsOpaque(Quad pixels) {
  constexpr int32_t kAlphaBytes = 0x8888;
  return (_mm_movemask_epi8(_mm_cmpeq_epi8(pixels, Repeat(kWhite))) & kAlphaBytes) == kAlphaBytes;
}

}  // namespace

void FillPixels(std::span<Pixel> target, Pixel pixel) {
  const Quad quad = Repeat(pixel);
  size_t i = 0;
#pragma clang loop unroll_count(4)
  for (; i + kQuad <= target.size(); i += kQuad) Store(target[i], quad);
  for (; i < target.size(); ++i) target[i] = pixel;
}

void CopyPixels(std::span<Pixel> target, std::span<const Pixel> source) {
  size_t i = 0;
#pragma clang loop unroll_count(4)
  for (; i + kQuad <= target.size(); i += kQuad) Store(target[i], Load(source[i]));
  for (; i < target.size(); ++i) target[i] = source[i];
}

void BlendSolid(std::span<Pixel> target, Pixel pixel) {
  if (pixel == kTransparent) return;
  if (AlphaOf(pixel) == kOpaque) return FillPixels(target, pixel);
  const Quad quad = Repeat(pixel);
  size_t i = 0;
  for (; i + kQuad <= target.size(); i += kQuad) Store(target[i], Over(quad, Load(target[i])));
  for (; i < target.size(); ++i) target[i] = Over(pixel, target[i]);
}

void BlendSolid(std::span<Pixel> target, Pixel pixel, std::span<const uint8_t> coverage) {
  const Quad quad = Repeat(pixel);
  size_t i = 0;
  for (; i + kQuad <= target.size(); i += kQuad) {
    const Quad bytes = _mm_loadu_si32(&coverage[i]);
    if (_mm_cvtsi128_si32(bytes) == 0) continue;
    const Quad words = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
    Store(target[i], Over(Scale(quad, _mm_unpacklo_epi16(words, words)), Load(target[i])));
  }
  for (; i < target.size(); ++i) {
    if (coverage[i] != 0) target[i] = Over(ScalePixel(pixel, coverage[i]), target[i]);
  }
}

void BlendPixels(std::span<Pixel> target, std::span<const Pixel> source, uint8_t alpha) {
  const Quad factors = _mm_set1_epi16(alpha);
  size_t i = 0;
  for (; i + kQuad <= target.size(); i += kQuad) {
    Quad quad = Load(source[i]);
    if (IsClear(quad)) continue;
    if (alpha != kOpaque) quad = Scale(quad, factors);
    Store(target[i], IsOpaque(quad) ? quad : Over(quad, Load(target[i])));
  }
  for (; i < target.size(); ++i) target[i] = Over(ScalePixel(source[i], alpha), target[i]);
}

}  // namespace gfx
