/*
 * Copies pixels between bitmaps and the display with the firmware's Blt, each area keeping its
 * position, so a bitmap's origin stands for the screen's. Capture keeps one whole screen for a
 * later Restore, and nothing is transferred while Gop is null.
 */
#include "gui/screen_buffer.h"

namespace {

// Copies an area between a bitmap and the same place on the screen.
EFI_STATUS Transfer(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                    const gfx::Bitmap& bitmap, const gfx::IntRect& area) {
  if (area.IsEmpty()) return EFI_SUCCESS;
  auto* pixels = const_cast<gfx::Pixel*>(bitmap.Pixels().data());
  // The last argument is the length of a whole bitmap row in bytes, since the area may be narrower
  // than the bitmap.
  return gop.Blt(&gop, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels), operation,
                 area.Left, area.Top, area.Left, area.Top, area.Width(), area.Height(),
                 bitmap.Width() * sizeof(gfx::Pixel));
}

}  // namespace

void CScreenBuffer::WriteRects(std::span<const gfx::IntRect> rects,
                               const gfx::Bitmap& frame) const {
  if (!Gop) return;
  for (const gfx::IntRect& rect : rects) Transfer(*Gop, EfiBltBufferToVideo, frame, rect);
}

void CScreenBuffer::Capture() {
  // Dropped first, so that after a failed capture Restore cannot bring back an older screen.
  SavedScreen_ = {};
  if (!Gop) return;
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *Gop->Mode->Info;
  auto screen = gfx::Bitmap::Create(static_cast<int32_t>(mode.HorizontalResolution),
                                    static_cast<int32_t>(mode.VerticalResolution));
  if (screen && !EFI_ERROR(Transfer(*Gop, EfiBltVideoToBltBuffer, *screen, screen->Bounds()))) {
    SavedScreen_ = std::move(*screen);
  }
}

void CScreenBuffer::Restore() const {
  if (Gop) Transfer(*Gop, EfiBltBufferToVideo, SavedScreen_, SavedScreen_.Bounds());
}

CScreenBuffer& GetScreenBuffer() {
  static CScreenBuffer buffer;
  return buffer;
}
