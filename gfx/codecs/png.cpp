#include "gfx/codecs/png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

namespace gfx {
namespace {

constexpr size_t kSignatureBytesChecked = 4;

// libpng reports errors with longjmp, which runs no destructors. So everything that owns memory
// lives in this object, outside the frames that the jump abandons.
class PngReader {
 public:
  explicit PngReader(std::span<const uint8_t> data)
      : Unread_(data),
        Png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning)),
        Info_(png_create_info_struct(Png_)) {}
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader() { png_destroy_read_struct(&Png_, &Info_, nullptr); }

  // The pixels have straight alpha.
  bool Read(Bitmap& bitmap) {
    if (Info_ == nullptr) return false;
    if (setjmp(png_jmpbuf(Png_)) != 0) return false;  // NOLINT(cert-err52-cpp)
    return ReadOrJump(bitmap);
  }

 private:
  static void OnError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
  static void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

  static void OnRead(png_structp png, png_bytep buffer, size_t size) {
    auto& unread = static_cast<PngReader*>(png_get_io_ptr(png))->Unread_;
    if (size > unread.size()) png_error(png, "truncated");
    std::copy_n(unread.begin(), size, buffer);
    unread = unread.subspan(size);
  }

  // Whatever the file holds, ask for the bytes blue, green, red, alpha. Returns the passes to read.
  int32_t SelectPixelFormat() {
    png_set_expand(Png_);
    png_set_strip_16(Png_);
    png_set_gray_to_rgb(Png_);
    png_set_bgr(Png_);
    png_set_add_alpha(Png_, kOpaque, PNG_FILLER_AFTER);
    const int32_t passes = png_set_interlace_handling(Png_);
    png_read_update_info(Png_, Info_);
    return passes;
  }

  bool ReadOrJump(Bitmap& bitmap) {
    png_set_read_fn(Png_, this, OnRead);
    png_read_info(Png_, Info_);
    if (!bitmap.Allocate(static_cast<int32_t>(png_get_image_width(Png_, Info_)),
                         static_cast<int32_t>(png_get_image_height(Png_, Info_)))) {
      return false;
    }
    const int32_t passes = SelectPixelFormat();
    if (png_get_rowbytes(Png_, Info_) != bitmap.Row(0).size_bytes()) return false;
    for (int32_t pass = 0; pass < passes; ++pass) {
      for (int32_t y = 0; y < bitmap.Height(); ++y) {
        png_read_row(Png_, reinterpret_cast<png_bytep>(bitmap.Row(y).data()), nullptr);
      }
    }
    return true;
  }

  std::span<const uint8_t> Unread_;
  png_structp Png_;
  png_infop Info_;
};

}  // namespace

bool IsPng(std::span<const uint8_t> data) {
  return data.size() >= kSignatureBytesChecked &&
         png_sig_cmp(data.data(), 0, kSignatureBytesChecked) == 0;
}

std::optional<Bitmap> DecodePng(std::span<const uint8_t> data) {
  Bitmap bitmap;
  if (!PngReader{data}.Read(bitmap)) return std::nullopt;
  bitmap.DetectOpaque();
  if (!bitmap.IsOpaque()) {
    for (Pixel& pixel : bitmap.Pixels()) pixel = Premultiply(pixel);
  }
  return bitmap;
}

}  // namespace gfx
