// The way to the display: writes parts of the frame, and saves and restores the whole screen.
#pragma once

#include <span>

#include "gfx/bitmap.h"
#include "platform/uefi/graphics.h"

class CScreenBuffer {
 public:
  // Copies each rectangle of the frame to the same place on the screen.
  void WriteRects(std::span<const gfx::IntRect> rects, const gfx::Bitmap& frame) const;

  // Without memory nothing is saved, and Restore does nothing.
  void Capture();
  void Restore() const;

  EFI_GRAPHICS_OUTPUT_PROTOCOL* Gop = nullptr;

 private:
  gfx::Bitmap SavedScreen_;
};

CScreenBuffer& GetScreenBuffer();
