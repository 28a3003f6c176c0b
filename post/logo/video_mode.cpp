#include "post/logo/video_mode.h"

#include <algorithm>
#include <optional>

#include "engine/state.h"
#include "platform/bytes.h"
#include "platform/protocol.h"
#include "platform/protocols/edid.h"
#include "platform/uefi/device_path.h"
#include "post/screen/post_screen.h"
#include "textui/console.h"
#include "textui/screen.h"

namespace {

using gfx::PictureSize;

constexpr PictureSize kFallbackResolution = {1024, 768};

// Calls `visit` with the number and the resolution of each mode that the display describes.
template <typename Visitor>
void ForEachMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& display, Visitor visit) {
  for (uint32_t mode = 0; mode < display.Mode->MaxMode; ++mode) {
    PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
    size_t size = 0;
    const EFI_STATUS status = display.QueryMode(&display, mode, &size, OutPtr(info));
    if (EFI_ERROR(status) || !info || size == 0) continue;
    visit(mode, PictureSize{info->HorizontalResolution, info->VerticalResolution});
  }
}

uint64_t Distance(uint32_t a, uint32_t b) { return std::max(a, b) - std::min(a, b); }

// 0 x 0 when the panel does not say.
PictureSize ReadNativeResolution(const EFI_EDID_DISCOVERED_PROTOCOL* panel) {
  if (!panel || !panel->Edid) return {};
  const auto edid = ByteReader{{panel->Edid, panel->SizeOfEdid}}.Read<EDID_BLOCK>();
  if (!edid || (edid->Features & EDID_BLOCK::kPreferredTimingIsNative) == 0) return {};
  return {edid->PreferredWidth.Active(), edid->PreferredHeight.Active()};
}

std::optional<uint32_t> ChooseNativeMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& display,
                                         PictureSize native) {
  std::optional<uint32_t> exact;
  std::optional<uint32_t> sameShape;
  std::optional<uint32_t> fallback;
  ForEachMode(display, [&](uint32_t mode, PictureSize size) {
    if (size == kFallbackResolution) fallback = mode;
    if (native.PixelCount() == 0) return;
    if (size == native) exact = mode;
    if (uint64_t{size.Width} * native.Height == uint64_t{size.Height} * native.Width)
      sameShape = mode;
  });
  if (exact) return exact;
  return sameShape ? sameShape : fallback;
}

struct VideoMode {
  uint32_t Number;
  PictureSize Size;
};

std::optional<VideoMode> ChooseBestMode(PictureSize size) {
  if (!gGraphicsOutput) return std::nullopt;
  std::optional<VideoMode> best;
  uint64_t bestDistance = UINT64_MAX;
  ForEachMode(*gGraphicsOutput, [&](uint32_t mode, PictureSize offered) {
    const uint64_t distance =
        Distance(offered.Width, size.Width) + Distance(offered.Height, size.Height);
    if (distance > bestDistance) return;
    best = {mode, offered};
    bestDistance = distance;
  });
  return best;
}

}  // namespace

std::optional<PictureSize> FindBestVideoMode(PictureSize size) {
  const auto best = ChooseBestMode(size);
  return best ? std::optional{best->Size} : std::nullopt;
}

void SetBestVideoMode(PictureSize size) {
  const auto best = ChooseBestMode(size);
  if (best && !EFI_ERROR(gGraphicsOutput->SetMode(gGraphicsOutput, best->Number))) {
    AssumeConsoleBlank();
  }
}

void SetNativeVideoMode() {
  EFI_HANDLE handle = FindDisplayHandle();
  auto* const display = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle);
  if (!display) return;

  const auto* const panel = HandleProtocol<EFI_EDID_DISCOVERED_PROTOCOL>(handle);
  if (panel && ReadQuietBootSetting() != LogoMode::NativeLogo) {
    BlankGraphicsScreen();
  } else if (const auto mode = ChooseNativeMode(*display, ReadNativeResolution(panel))) {
    display->SetMode(display, *mode);
    BlankGraphicsScreen();
  }
}

Picture Picture::Allocate(PictureSize size) {
  Picture picture{size, {}};
  return picture.Pixels.Resize(size.PixelCount()) ? std::move(picture) : Picture{};
}

EFI_GRAPHICS_OUTPUT_BLT_PIXEL* AsBltBuffer(std::span<const uint32_t> pixels) {
  return reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<uint32_t*>(pixels.data()));
}

Picture CaptureScreen(PixelRect area) {
  if (!gGraphicsOutput) return {};
  Picture capture = Picture::Allocate(area.Size);
  if (!capture) return {};
  const EFI_STATUS status =
      gGraphicsOutput->Blt(gGraphicsOutput, AsBltBuffer(capture.Pixels), EfiBltVideoToBltBuffer,
                           area.Left, area.Top, 0, 0, area.Size.Width, area.Size.Height, 0);
  return EFI_ERROR(status) ? Picture{} : std::move(capture);
}

Picture CaptureScreen() { return CaptureScreen({0, 0, GetVideoResolution()}); }

void ShowCapturedScreen(const Picture& capture) {
  if (!capture || !gGraphicsOutput) return;
  gGraphicsOutput->Blt(gGraphicsOutput, AsBltBuffer(capture.Pixels), EfiBltBufferToVideo, 0, 0, 0,
                       0, capture.Size.Width, capture.Size.Height, 0);
}

Picture SaveGraphicsScreen() {
  FindGraphicsOutput();
  return gLogoShown == LogoMode::None ? Picture{} : CaptureScreen();
}

void RestoreGraphicsScreen(const Picture& saved) {
  if (saved) {
    SelectConsoleScreen(ConsoleScreen::Graphics);
    if (GetVideoResolution() != saved.Size) SetBestVideoMode(saved.Size);
    ShowCapturedScreen(saved);
    AssumeConsoleBlank();
  }
  ShowTextScreenUnlessLogoShown();
}
