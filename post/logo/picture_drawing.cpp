#include "post/logo/picture_drawing.h"

#include <algorithm>

#include "gfx/codecs/bmp.h"
#include "gfx/codecs/jpeg.h"
#include "gfx/codecs/jpeg_segments.h"
#include "post/services/override.h"
#include "textui/console.h"

namespace {

using gfx::PictureSize;

// What an operating system expects of the logo that it takes over: at most 40% of the screen each
// way, with its middle at 38.2% of the height.
constexpr uint64_t kLogoPercent = 40;
constexpr int64_t kLogoCenterPermille = 382;

constexpr int kScaleFractionBits = 8;

constinit bool gRecordingBounds = false;
constinit std::optional<PixelRect> gLogoBounds;

struct Point {
  int64_t X;
  int64_t Y;
};

int64_t LogoTop(PictureSize screen, PictureSize picture) {
  return int64_t{screen.Height} * kLogoCenterPermille / 1000 - picture.Height / 2;
}

PictureSize LogoBox(PictureSize screen) {
  return {static_cast<uint32_t>(screen.Width * kLogoPercent / 100),
          static_cast<uint32_t>(screen.Height * kLogoPercent / 100)};
}

bool FitsInto(PictureSize inner, PictureSize outer) {
  return inner.Width <= outer.Width && inner.Height <= outer.Height;
}

// The largest size of the picture's shape within the logo's box.
PictureSize FitIntoLogoBox(PictureSize screen, PictureSize picture) {
  const PictureSize box = LogoBox(screen);
  const uint64_t width = picture.Width;
  const uint64_t height = picture.Height;
  if (box.Height * width < box.Width * height) {
    return {static_cast<uint32_t>(width * screen.Height * kLogoPercent / 100 / height), box.Height};
  }
  return {box.Width, static_cast<uint32_t>(height * screen.Width * kLogoPercent / 100 / width)};
}

Point TopLeftOf(PicturePosition position, PictureSize picture, PictureSize screen) {
  const int64_t x = std::clamp<int64_t>(position.X, INT32_MIN, INT32_MAX);
  const int64_t y = std::clamp<int64_t>(position.Y, INT32_MIN, INT32_MAX);
  const int64_t spareX = int64_t{screen.Width} - picture.Width;
  const int64_t spareY = int64_t{screen.Height} - picture.Height;
  switch (position.Where) {
    case Placement::TopCenter:
      return {spareX / 2, y};
    case Placement::TopRight:
      return {spareX - x, y};
    case Placement::RightCenter:
      return {spareX - x, spareY / 2};
    case Placement::BottomRight:
      return {spareX - x, spareY - y};
    case Placement::BottomCenter:
      return {spareX / 2, spareY - y};
    case Placement::BottomLeft:
      return {x, spareY - y};
    case Placement::LeftCenter:
      return {x, spareY / 2};
    case Placement::Center:
      if (gPostDisplayFlags.OverridePlacesPictures || !FitsInto(picture, LogoBox(screen))) {
        return {spareX / 2, spareY / 2};
      }
      return {spareX / 2, LogoTop(screen, picture)};
    default:
      return {x, y};
  }
}

// What is copied along one axis.
struct Strip {
  int64_t Source;
  int64_t Target;
  int64_t Length;

  // False when nothing is left.
  bool ClipTo(int64_t pictureLength, int64_t screenLength) {
    const int64_t cut = std::max<int64_t>(-Target, 0);
    Source += cut;
    Target += cut;
    Length = std::min({Length - cut, pictureLength - Source, screenLength - Target});
    return Length > 0;
  }
};

// The override shows a window of the picture, in the place that it has within the whole.
void ApplyOverrideWindow(Placement where, Strip& strip, uint16_t start, uint16_t length) {
  strip.Source = start;
  strip.Length = length;
  if (where == Placement::TopLeft) strip.Target = start;
  if (where == Placement::Center) strip.Target += start;
}

void RecordBounds(PixelRect drawn) {
  const PixelRect known = gLogoBounds.value_or(drawn);
  const uint32_t left = std::min(known.Left, drawn.Left);
  const uint32_t top = std::min(known.Top, drawn.Top);
  const uint32_t right = std::max(known.Left + known.Size.Width, drawn.Left + drawn.Size.Width);
  const uint32_t bottom = std::max(known.Top + known.Size.Height, drawn.Top + drawn.Size.Height);
  gLogoBounds = {left, top, {right - left, bottom - top}};
}

void DrawNativeLogo(const Picture& picture, PicturePosition position, PictureSize screen) {
  const PictureSize size = FitIntoLogoBox(screen, picture.Size);
  if (size.PixelCount() == 0) return;
  const Picture scaled = ScaleBitmap(picture, size);
  const Picture& shown = scaled ? scaled : picture;
  if (position.Where == Placement::TopCenter) position.Y = LogoTop(screen, shown.Size);
  BltToScreen(shown.Pixels, shown.Size, position);
}

// The two source pixels that a scaled one lies between, and how far it is towards the second.
struct Neighbours {
  size_t First;
  size_t Second;
  int32_t Weight;

  Neighbours(size_t index, size_t sourceLength, size_t scaledLength) {
    const size_t position = index * ((sourceLength << kScaleFractionBits) / scaledLength);
    First = position >> kScaleFractionBits;
    Second = std::min(First + 1, sourceLength - 1);
    Weight = static_cast<int32_t>(position - (First << kScaleFractionBits));
  }

  // Keeps the fraction.
  int32_t Blend(int32_t first, int32_t second) const {
    return (first << kScaleFractionBits) + Weight * (second - first);
  }
};

uint32_t Interpolate(const Picture& source, const Neighbours& x, const Neighbours& y) {
  const auto channel = [&](int shift) {
    const auto at = [&](size_t column, size_t row) {
      return static_cast<uint8_t>(source.Pixels[row * source.Size.Width + column] >> shift);
    };
    const int32_t upper = x.Blend(at(x.First, y.First), at(x.Second, y.First));
    const int32_t lower = x.Blend(at(x.First, y.Second), at(x.Second, y.Second));
    return static_cast<uint32_t>(y.Blend(upper, lower) >> 2 * kScaleFractionBits);
  };
  return gfx::PackOpaquePixel(channel(16), channel(8), channel(0));
}

// What a picture file's header tells.
struct PictureFile {
  std::optional<gfx::JpegSegments> Jpeg;
  std::optional<PictureSize> Size;  // Nothing for a file that is neither BMP nor JPEG.
};

PictureFile ReadPictureHeader(ByteSpan file) {
  auto jpeg = gfx::ParseJpegMarkers(file);
  const auto size = jpeg ? std::optional{jpeg->Info.Size} : gfx::ReadBmpSize(file);
  return {std::move(jpeg), size};
}

EFI_STATUS Decode(ByteSpan file, const PictureFile& header, Picture& picture) {
  Picture decoded = Picture::Allocate(*header.Size);
  if (!decoded) return EFI_OUT_OF_RESOURCES;
  const EFI_STATUS status = header.Jpeg ? gfx::DecodeJpeg(*header.Jpeg, decoded.Pixels)
                                        : gfx::DecodeBmp(file, decoded.Pixels);
  if (!EFI_ERROR(status)) picture = std::move(decoded);
  return status;
}

}  // namespace

EFI_STATUS DecodePicture(ByteSpan file, Picture& picture) {
  const PictureFile header = ReadPictureHeader(file);
  return header.Size ? Decode(file, header, picture) : EFI_UNSUPPORTED;
}

DrawnImage DrawImage(ByteSpan file, PicturePosition position, ModeSwitch modeSwitch) {
  if (!FindGraphicsOutput()) return {EFI_UNSUPPORTED, {}};
  const PictureFile header = ReadPictureHeader(file);
  if (!header.Size) return {EFI_UNSUPPORTED, {}};
  const PictureSize size = *header.Size;

  // Settled from the header, since a picture that no mode shows is not worth its decoding.
  const bool scaled = gRecordingBounds && gNativeLogoMode;
  const bool fits = FitsInto(size, GetVideoResolution());
  const std::optional<PictureSize> better =
      !scaled && !fits && modeSwitch == ModeSwitch::Allowed && !gNativeLogoMode
          ? FindBestVideoMode(size)
          : std::nullopt;
  if (!scaled && !fits && !(better && FitsInto(size, *better))) return {EFI_SUCCESS, size};

  Picture picture;
  if (const EFI_STATUS status = Decode(file, header, picture); EFI_ERROR(status))
    return {status, {}};
  if (modeSwitch == ModeSwitch::Native) SetNativeVideoMode();
  if (better) SetBestVideoMode(size);
  gLogoResolution = GetVideoResolution();

  if (scaled) {
    DrawNativeLogo(picture, position, gLogoResolution);
  } else if (FitsInto(size, gLogoResolution)) {
    BltToScreen(picture.Pixels, picture.Size, position);
  } else {
    return {EFI_SUCCESS, size};
  }
  return {EFI_SUCCESS, size, true};
}

void BltToScreen(std::span<const uint32_t> pixels, PictureSize size, PicturePosition position) {
  if (!gGraphicsOutput || pixels.size() < size.PixelCount()) return;
  const PictureSize screen = GetVideoResolution();
  const Point topLeft = TopLeftOf(position, size, screen);
  Strip x{0, topLeft.X, size.Width};
  Strip y{0, topLeft.Y, size.Height};
  if (gPostDisplayFlags.OverridePlacesPictures) {
    ApplyOverrideWindow(position.Where, x, gPostDisplayFlags.X, gPostDisplayFlags.Width);
    ApplyOverrideWindow(position.Where, y, gPostDisplayFlags.Y, gPostDisplayFlags.Height);
  }
  if (!x.ClipTo(size.Width, screen.Width) || !y.ClipTo(size.Height, screen.Height)) return;

  gGraphicsOutput->Blt(gGraphicsOutput, AsBltBuffer(pixels), EfiBltBufferToVideo, x.Source,
                       y.Source, x.Target, y.Target, x.Length, y.Length,
                       size.Width * sizeof(uint32_t));
  if (gRecordingBounds) {
    RecordBounds({static_cast<uint32_t>(x.Target),
                  static_cast<uint32_t>(y.Target),
                  {static_cast<uint32_t>(x.Length), static_cast<uint32_t>(y.Length)}});
  }
}

Picture ScaleBitmap(const Picture& source, PictureSize size) {
  Picture scaled = source ? Picture::Allocate(size) : Picture{};
  if (!scaled) return {};
  for (size_t row = 0; row < size.Height; ++row) {
    const Neighbours y{row, source.Size.Height, size.Height};
    for (size_t column = 0; column < size.Width; ++column) {
      scaled.Pixels[row * size.Width + column] =
          Interpolate(source, {column, source.Size.Width, size.Width}, y);
    }
  }
  return scaled;
}

LogoBoundsRecorder::LogoBoundsRecorder() {
  gLogoBounds.reset();
  gRecordingBounds = true;
}

LogoBoundsRecorder::~LogoBoundsRecorder() { gRecordingBounds = false; }

std::optional<PixelRect> GetLogoBounds() { return gLogoBounds; }
