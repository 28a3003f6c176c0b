#include "tests/firmware/graphics_display.h"

#include <algorithm>
#include <bit>

#include "tests/firmware/png_writer.h"

namespace firmware {
namespace {

constexpr size_t kPixelSize = sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);
constexpr uint32_t kColorMask = 0xFFFFFF;

// The top left corner of a rectangle within rows of pixels.
struct Corner {
  Corner(void* pixels, size_t rowSize, size_t x, size_t y)
      : First(static_cast<uint8_t*>(pixels) + y * rowSize + x * kPixelSize), RowSize(rowSize) {}
  uint8_t* Row(size_t row) const { return First + row * RowSize; }

  uint8_t* First;
  size_t RowSize;
};

void CopyRectangle(const Corner& to, const Corner& from, size_t width, size_t height) {
  // Bottom up when moving down, in case the two overlap.
  const bool bottomUp = std::greater{}(to.First, from.First);
  for (size_t step = 0; step < height; ++step) {
    const size_t row = bottomUp ? height - 1 - step : step;
    std::memmove(to.Row(row), from.Row(row), width * kPixelSize);
  }
}

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Describe(GraphicsDisplay::Resolution mode) {
  return {0, mode.Width, mode.Height, PixelBlueGreenRedReserved8BitPerColor, {}, mode.Width};
}

}  // namespace

GraphicsDisplay::GraphicsDisplay(HandleDatabase& handles, MemoryPool& pool)
    : Device(handles),
      Pool_(pool),
      Output_{{Thunk<&GraphicsDisplay::QueryMode>::Call, Thunk<&GraphicsDisplay::SetMode>::Call,
               Thunk<&GraphicsDisplay::Blt>::Call, &Mode_},
              this} {
  SetModes({{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}}, 2);
  // The path is what tells a real display from the stand-in of a console.
  static const Path path = Path{}.PciRoot().Pci(1, 0);
  Offer(path.Get());
  Offer(&Output_);
  Plug();
}

void GraphicsDisplay::SetModes(std::vector<Resolution> modes, uint32_t current) {
  Modes_ = std::move(modes);
  Enter(current);
}

uint32_t GraphicsDisplay::Pixel(size_t x, size_t y) const {
  if (!Contains(x, y, 1, 1)) Fault("a test looked at a pixel outside the screen");
  return Frame_[y * Width() + x];
}

void GraphicsDisplay::SavePng(const std::string& path) const { WritePng(path, Frame_, Width()); }

bool GraphicsDisplay::Contains(size_t x, size_t y, size_t width, size_t height) const {
  return x < Width() && y < Height() && width <= Width() - x && height <= Height() - y;
}

void GraphicsDisplay::Enter(uint32_t mode) {
  Info_ = Describe(Modes_.at(mode));
  Frame_.assign(size_t{Width()} * Height(), 0);
  Mode_ = {static_cast<uint32_t>(Modes_.size()),
           mode,
           &Info_,
           sizeof(Info_),
           reinterpret_cast<uintptr_t>(Frame_.data()),
           Frame_.size() * kPixelSize};
}

EFI_STATUS GraphicsDisplay::QueryMode(uint32_t mode, size_t* size,
                                      EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (mode >= Modes_.size() || !size || !info) return EFI_INVALID_PARAMETER;
  *size = sizeof(**info);
  *info = Pool_.Copy<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION>(BytesOf(Describe(Modes_[mode])));
  return *info ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS GraphicsDisplay::SetMode(uint32_t mode) {
  if (mode >= Modes_.size()) return EFI_UNSUPPORTED;
  ++Count.ModeSets;
  Enter(mode);
  return EFI_SUCCESS;
}

EFI_STATUS GraphicsDisplay::Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                                EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX,
                                size_t sourceY, size_t targetX, size_t targetY, size_t width,
                                size_t height, size_t delta) {
  const bool fromVideo = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool toVideo = operation != EfiBltVideoToBltBuffer;
  if (operation > EfiBltVideoToVideo || width == 0 || height == 0 ||
      (!buffer && operation != EfiBltVideoToVideo) ||
      (fromVideo && !Contains(sourceX, sourceY, width, height)) ||
      (toVideo && !Contains(targetX, targetY, width, height))) {
    ++Count.RefusedBlts;
    return EFI_INVALID_PARAMETER;
  }
  ++Count.BltCalls;
  (toVideo ? Count.PixelsWritten : Count.PixelsRead) += width * height;

  const auto corner = [&](bool video, size_t x, size_t y) {
    return video ? Corner{Frame_.data(), Width() * kPixelSize, x, y}
                 : Corner{buffer, delta != 0 ? delta : width * kPixelSize, x, y};
  };
  if (operation != EfiBltVideoFill) {
    CopyRectangle(corner(toVideo, targetX, targetY), corner(fromVideo, sourceX, sourceY), width,
                  height);
  }
  if (!toVideo) return EFI_SUCCESS;

  // The reserved byte does not survive on the screen, so nothing may count on it.
  const bool fills = operation == EfiBltVideoFill;
  const uint32_t fill = fills ? std::bit_cast<uint32_t>(*buffer) & kColorMask : 0;
  for (size_t y = targetY; y < targetY + height; ++y) {
    const auto row = std::span{Frame_}.subspan(y * Width() + targetX, width);
    if (fills) {
      std::fill(row.begin(), row.end(), fill);
    } else {
      for (uint32_t& pixel : row) pixel &= kColorMask;
    }
  }
  return EFI_SUCCESS;
}

}  // namespace firmware
