#include "post/logo/progress_bar.h"

#include <algorithm>

#include "engine/state.h"
#include "post/logo/video_mode.h"
#include "textui/console.h"

namespace {

constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kEmptyColor = {0x00, 0x00, 0x00, 0};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kFillColor = {0xC0, 0xC0, 0xC0, 0};
constexpr uint32_t kFrameWidth = 2;

// Draws only on the logo screen.
void FillScreenRect(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                    EFI_GRAPHICS_OUTPUT_BLT_PIXEL color) {
  const gfx::PictureSize screen = GetVideoResolution();
  if (gLogoShown == LogoMode::None || x >= screen.Width || y >= screen.Height) return;
  if (width == 0 || height == 0) return;
  gGraphicsOutput->Blt(gGraphicsOutput, &color, EfiBltVideoFill, 0, 0, x, y,
                       std::min(width, screen.Width - x), std::min(height, screen.Height - y), 0);
}

void DrawBar(const PROGRESS_BAR& bar) {
  const uint64_t sides = std::min<uint64_t>(kFrameWidth, bar.Width);
  const uint64_t edges = std::min<uint64_t>(kFrameWidth, bar.Height);
  FillScreenRect(bar.X, bar.Y, bar.Width, bar.Height, kEmptyColor);
  FillScreenRect(bar.X, bar.Y, bar.Current, bar.Height, kFillColor);
  FillScreenRect(bar.X, bar.Y, bar.Width, edges, kFillColor);
  FillScreenRect(bar.X, bar.Y + bar.Height - edges, bar.Width, edges, kFillColor);
  FillScreenRect(bar.X, bar.Y, sides, bar.Height, kFillColor);
  FillScreenRect(bar.X + bar.Width - sides, bar.Y, sides, bar.Height, kFillColor);
}

}  // namespace

void AdvanceProgressBarStep() {
  gProgressBar.Current += gProgressBar.Step;
  if (gProgressBar.DrawingEnabled && gProgressBar.Current <= gProgressBar.Width)
    DrawBar(gProgressBar);
}
