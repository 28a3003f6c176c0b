#include "gfx/image_decoder.h"

#include <algorithm>
#include <array>

#include "gfx/codecs/bmp.h"
#include "gfx/codecs/jpeg.h"
#include "gfx/codecs/png.h"

namespace gfx {
namespace {

constexpr std::array<uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};

bool IsJpeg(ByteSpan data) {
  return data.size() >= kJpegSignature.size() &&
         std::ranges::equal(data.first(kJpegSignature.size()), kJpegSignature);
}

std::optional<Bitmap> DecodeOpaque(ByteSpan data, PictureSize size,
                                   EFI_STATUS (*decode)(ByteSpan, std::span<Pixel>)) {
  auto bitmap = Bitmap::Create(static_cast<int32_t>(size.Width), static_cast<int32_t>(size.Height));
  if (!bitmap || decode(data, bitmap->Pixels()) != EFI_SUCCESS) return std::nullopt;
  bitmap->SetOpaque(true);
  return bitmap;
}

// Unlike a boot logo, a picture of the user interface must be plain JFIF, without restart markers.
std::optional<Bitmap> DecodeJpegImage(ByteSpan data) {
  const std::optional<JpegInfo> info = ReadJpegInfo(data);
  if (!info || !info->IsJfif || info->HasRestartSegment) return std::nullopt;
  return DecodeOpaque(data, info->Size, DecodeJpeg);
}

std::optional<Bitmap> DecodeBmpImage(ByteSpan data) {
  const std::optional<PictureSize> size = ReadBmpSize(data);
  if (!size) return std::nullopt;
  return DecodeOpaque(data, *size, DecodeBmp);
}

}  // namespace

ImageDecoder CreateImageDecoder(ByteSpan data) {
  if (IsPng(data)) return {ImageFormat::Png, DecodePng};
  if (IsJpeg(data)) return {ImageFormat::Jpeg, DecodeJpegImage};
  return {ImageFormat::Bmp, DecodeBmpImage};
}

}  // namespace gfx
