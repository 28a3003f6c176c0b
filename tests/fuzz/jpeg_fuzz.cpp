// Decodes an arbitrary file as a JPEG logo, into a buffer of exactly the size that it claims.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gfx/codecs/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteSpan file{data, size};
  const auto info = gfx::ReadJpegInfo(file);
  std::vector<uint32_t> pixels(info ? info->Size.PixelCount() : 0);
  if (EFI_ERROR(gfx::DecodeJpeg(file, pixels))) return 0;

  // A success must have written every pixel.
  const auto opaque = [](uint32_t pixel) { return pixel >= gfx::kOpaquePixel; };
  if (!info || !std::ranges::all_of(pixels, opaque)) std::abort();
  return 0;
}
