// What the tests of the 2D kit share.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <random>

#include "gfx/bitmap.h"

inline gfx::Bitmap Filled(int32_t width, int32_t height, gfx::Color color = gfx::kTransparent) {
  gfx::Bitmap bitmap = gfx::Bitmap::Create(width, height).value_or(gfx::Bitmap{});
  bitmap.Erase(color);
  return bitmap;
}

// Clear, opaque and translucent pixels, in runs and alone.
inline gfx::Bitmap Noise(int32_t width, int32_t height, uint32_t seed) {
  std::mt19937 random{seed};
  gfx::Bitmap bitmap = Filled(width, height);
  uint32_t kind = 0;
  for (gfx::Pixel& pixel : bitmap.Pixels()) {
    if (random() % 6 == 0) kind = random() % 3;
    const gfx::Color color = random();
    pixel = kind == 0 ? 0 : gfx::Premultiply(kind == 1 ? color | gfx::kBlack : color);
  }
  return bitmap;
}

// The box around all pixels that are not transparent.
inline gfx::IntRect InkOf(const gfx::Bitmap& bitmap) {
  gfx::IntRect ink;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Row(y)[x] != 0) ink = ink.Union(gfx::IntRect::FromSize(x, y, 1, 1));
    }
  }
  return ink;
}

// In channel units: the worst difference, and the mean over the pixels that either has drawn.
struct Difference {
  int Worst = 0;
  double Mean = 0;
};

inline Difference Compare(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  Difference difference;
  size_t drawn = 0;
  for (size_t i = 0; i < a.Pixels().size(); ++i) {
    int worst = 0;
    for (const auto channel : {gfx::AlphaOf, gfx::RedOf, gfx::GreenOf, gfx::BlueOf}) {
      worst = std::max(worst, std::abs(channel(a.Pixels()[i]) - channel(b.Pixels()[i])));
    }
    drawn += (a.Pixels()[i] | b.Pixels()[i]) != 0 ? 1 : 0;
    difference.Worst = std::max(difference.Worst, worst);
    difference.Mean += worst;
  }
  difference.Mean /= static_cast<double>(std::max<size_t>(drawn, 1));
  return difference;
}
