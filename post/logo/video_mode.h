// The display's resolution, and keeping its pixels across something that draws over them.
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/codecs/picture.h"
#include "platform/uefi/graphics.h"
#include "platform/vector.h"
#include "textui/console.h"  // GetVideoResolution

// The resolution of the mode nearest that size, to which SetBestVideoMode switches; nothing when
// the display offers none.
std::optional<gfx::PictureSize> FindBestVideoMode(gfx::PictureSize size);
// Switches to the mode nearest that size; of equally near ones, to the last.
void SetBestVideoMode(gfx::PictureSize size);

// Switches to the panel's own resolution, else to one of its shape, else to 1024 x 768.
void SetNativeVideoMode();

struct PixelRect {
  uint32_t Left = 0;
  uint32_t Top = 0;
  gfx::PictureSize Size;

  constexpr bool operator==(const PixelRect&) const = default;
};

// Pixels in the order of Graphics Output's Blt. Tests false when it has none.
struct Picture {
  gfx::PictureSize Size;
  Vector<uint32_t> Pixels;

  // A black picture, or an empty one without memory.
  static Picture Allocate(gfx::PictureSize size);
  explicit operator bool() const { return !Pixels.empty(); }
};

// Blt takes no constant buffer, even where it only reads.
EFI_GRAPHICS_OUTPUT_BLT_PIXEL* AsBltBuffer(std::span<const uint32_t> pixels);

// What the display shows in `area`; empty without a display or memory.
Picture CaptureScreen(PixelRect area);
Picture CaptureScreen();
// Writes a capture of the whole screen back.
void ShowCapturedScreen(const Picture& capture);

// The logo screen, before a text dialog takes the display; empty when no logo is shown.
Picture SaveGraphicsScreen();
// Brings it back in its video mode, or redraws the text POST screen when that is the one to show.
void RestoreGraphicsScreen(const Picture& saved);
