// The inner loops of all drawing: source-over blends of pixel runs, four pixels at a time.
// A source or coverage run is at least as long as the target run.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/color.h"

namespace gfx {

void FillPixels(std::span<Pixel> target, Pixel pixel);
void CopyPixels(std::span<Pixel> target, std::span<const Pixel> source);

void BlendSolid(std::span<Pixel> target, Pixel pixel);
void BlendSolid(std::span<Pixel> target, Pixel pixel, std::span<const uint8_t> coverage);
void BlendPixels(std::span<Pixel> target, std::span<const Pixel> source, uint8_t alpha = kOpaque);

}  // namespace gfx
