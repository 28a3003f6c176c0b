// Turns picture files into bitmaps, choosing the decoder by the content.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "gfx/bitmap.h"

namespace gfx {

enum class ImageFormat : uint8_t { Bmp = 1, Jpeg = 4, Png = 5 };

struct ImageDecoder {
  ImageFormat Format;
  // Nothing for malformed data or without memory.
  std::optional<Bitmap> (*Decode)(std::span<const uint8_t> data);
};

// Data that no decoder claims gets the BMP decoder, which then refuses it.
ImageDecoder CreateImageDecoder(std::span<const uint8_t> data);

inline std::optional<Bitmap> DecodeImage(std::span<const uint8_t> data) {
  return CreateImageDecoder(data).Decode(data);
}

}  // namespace gfx
