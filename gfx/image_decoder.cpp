#include "gfx/image_decoder.h"

#include <algorithm>
#include <array>

#include "gfx/codecs/bmp.h"
#include "gfx/codecs/jpeg.h"
#include "gfx/codecs/jpeg_segments.h"
#include "gfx/codecs/png.h"

namespace gfx {
namespace {

constexpr std::array<uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};

bool IsJpeg(ByteSpan data) {
  return data.size() >= kJpegSignature.size() &&
         std::ranges::equal(data.first(kJpegSignature.size()), kJpegSignature);
}

template <typename Decode>
std::optional<Bitmap> DecodeOpaque(PictureSize size, Decode decode) {
  auto bitmap = Bitmap::Create(static_cast<int32_t>(size.Width), static_cast<int32_t>(size.Height));
  if (!bitmap || decode(bitmap->Pixels()) != EFI_SUCCESS) return std::nullopt;
  bitmap->SetOpaque(true);
  return bitmap;
}

// Unlike a boot logo, a picture of the user interface must be plain JFIF, without restart markers.
std::optional<Bitmap> DecodeJpegImage(ByteSpan data) {
  const std::optional<JpegSegments> jpeg = ParseJpegMarkers(data);
  if (!jpeg || !jpeg->Info.IsJfif || jpeg->Info.HasRestartSegment) return std::nullopt;
  return DecodeOpaque(jpeg->Info.Size,
                      [&](std::span<Pixel> pixels) { return DecodeJpeg(*jpeg, pixels); });
}

std::optional<Bitmap> DecodeBmpImage(ByteSpan data) {
  const std::optional<PictureSize> size = ReadBmpSize(data);
  if (!size) return std::nullopt;
  return DecodeOpaque(*size, [&](std::span<Pixel> pixels) { return DecodeBmp(data, pixels); });
}

}  // namespace

ImageDecoder CreateImageDecoder(ByteSpan data) {
  if (IsPng(data)) return {ImageFormat::Png, DecodePng};
  if (IsJpeg(data)) return {ImageFormat::Jpeg, DecodeJpegImage};
  return {ImageFormat::Bmp, DecodeBmpImage};
}

}  // namespace gfx
