// Draws the pictures of POST straight onto the display.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/bytes.h"
#include "platform/protocols/post_services.h"
#include "post/logo/video_mode.h"

struct PicturePosition {
  Placement Where = Placement::TopLeft;
  int64_t X = 0;
  int64_t Y = 0;
};

// The logo is shown in the panel's own resolution, and so is scaled to suit it.
inline constinit bool gNativeLogoMode = true;
// The resolution at the last DrawImage, in which an operating system is started; 0 x 0 before.
inline constinit gfx::PictureSize gLogoResolution;

// Decodes a BMP or JPEG file. EFI_UNSUPPORTED for anything else, and for a damaged one.
EFI_STATUS DecodePicture(ByteSpan file, Picture& picture);

// Whether drawing a picture may switch the video mode: to one that it fits into, or to the panel's
// own resolution, in which the board's logo is scaled.
enum class ModeSwitch : uint8_t { Forbidden, Allowed, Native };

struct DrawnImage {
  EFI_STATUS Status = EFI_SUCCESS;
  gfx::PictureSize Size;  // Of the picture in the file.
  bool Shown = false;
};

// Decodes and draws a file. A picture that is larger than the screen, even after a switch of the
// video mode, is skipped without an error, and without being decoded or switching the mode. So
// is a picture that cannot be decoded: no mode is switched for it.
DrawnImage DrawImage(ByteSpan file, PicturePosition position, ModeSwitch modeSwitch);

// Draws as much of the pixels as falls on the screen.
void BltToScreen(std::span<const uint32_t> pixels, gfx::PictureSize size, PicturePosition position);

// Bilinear. Empty without memory, or when either size is empty.
Picture ScaleBitmap(const Picture& source, gfx::PictureSize size);

// Notes, for its lifetime, the bounds of the pictures drawn: together they are the logo.
class [[nodiscard]] LogoBoundsRecorder {
 public:
  LogoBoundsRecorder();
  LogoBoundsRecorder(const LogoBoundsRecorder&) = delete;
  LogoBoundsRecorder& operator=(const LogoBoundsRecorder&) = delete;
  ~LogoBoundsRecorder();
};

// What the last recorder saw; nothing when no picture was drawn.
std::optional<PixelRect> GetLogoBounds();
