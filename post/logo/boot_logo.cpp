#include "post/logo/boot_logo.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/state.h"
#include "engine/status_code.h"
#include "gfx/codecs/bmp.h"
#include "platform/board_item_control.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"
#include "platform/protocols/oem_badging.h"
#include "post/logo/bgrt.h"
#include "post/logo/picture_drawing.h"
#include "post/screen/post_screen.h"
#include "post/services/override.h"
#include "post/services/post_services.h"
#include "resources/strings.h"

namespace {

constexpr EFI_GUID kLogoFileGuid = {
    0x7BB28B99, 0x61BB, 0x11D5, {0x9A, 0x5D, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
constexpr EFI_GUID kLargePromptFileGuid = {
    0x88EAB212, 0xC64F, 0x4DE0, {0xB8, 0x3C, 0x0D, 0xBE, 0x61, 0x4E, 0xEA, 0xCC}};

constexpr gfx::PictureSize kLargeScreen = {3840, 2160};

constexpr int64_t kPromptBottomMargin = 60;
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kPromptColor = {0x98, 0x98, 0x98, 0};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kPromptBackground = {};

bool IsLargeScreen() {
  const gfx::PictureSize screen = GetVideoResolution();
  return screen.Width >= kLargeScreen.Width || screen.Height >= kLargeScreen.Height;
}

// Draws the pictures that make up one logo.
class LogoPainter {
 public:
  // Only the first picture may switch the video mode, which clears the screen.
  DrawnImage Draw(ByteBuffer file, PicturePosition position,
                  ModeSwitch wanted = ModeSwitch::Allowed) {
    const ModeSwitch modeSwitch = std::exchange(First_, false) ? wanted : ModeSwitch::Forbidden;
    const DrawnImage drawn = DrawImage(file, position, modeSwitch);
    if (gPostDisplayFlags.OverridePlacesPictures) static_cast<void>(file.Release());
    return drawn;
  }

 private:
  LogoBoundsRecorder Recorder_;
  bool First_ = true;
};

// A logo that cannot be drawn is left out as if the board had none, so that the prompt still
// shows: without it a long time-out looks like a machine that has stopped.
void DrawBoardLogo(LogoPainter& painter) {
  ByteBuffer file = ReadFvFileRawSection(kLogoFileGuid);
  if (file.empty()) return;
  gNativeLogoMode = ReadQuietBootSetting() == LogoMode::NativeLogo;
  const size_t size = file.size();
  const DrawnImage drawn =
      gNativeLogoMode ? painter.Draw(std::move(file), {Placement::TopCenter}, ModeSwitch::Native)
                      : painter.Draw(std::move(file), {Placement::Center});
  // One that no mode of the display can show is as good as one that cannot be decoded.
  const EFI_STATUS status =
      EFI_ERROR(drawn.Status) || drawn.Shown ? drawn.Status : EFI_BAD_BUFFER_SIZE;
  if (EFI_ERROR(status)) DebugPrint("boot logo of %u bytes left out: %r\n", size, status);
}

// False when one of the pictures could not be drawn.
bool DrawBadges(LogoPainter& painter, OEM_BADGING_PROTOCOL& badging) {
  uint32_t instance = 0;
  uint32_t format = 0;
  uint8_t* data = nullptr;
  size_t size = 0;
  PicturePosition position;
  bool drawn = true;
  while (!EFI_ERROR(badging.GetImage(&badging, &instance, &format, &data, &size, &position.Where,
                                     &position.X, &position.Y))) {
    ByteBuffer file = ByteBuffer::Adopt(std::exchange(data, nullptr), size);
    if (EFI_ERROR(painter.Draw(std::move(file), position).Status)) drawn = false;
  }
  return drawn;
}

// False when one of the badges could not be drawn.
bool DrawLogoAndBadges() {
  LogoPainter painter;
  DrawBoardLogo(painter);
  bool drawn = true;
  for (EFI_HANDLE handle : LocateHandles(OEM_BADGING_PROTOCOL::kGuid)) {
    auto* badging = HandleProtocol<OEM_BADGING_PROTOCOL>(handle);
    if (badging && !DrawBadges(painter, *badging)) drawn = false;
  }
  return drawn;
}

void DrawLargePrompt(ByteBuffer file) {
  if (file.empty()) return;
  gNativeLogoMode = false;
  LogoPainter{}.Draw(std::move(file), {Placement::BottomCenter});
}

}  // namespace

void ShowBootLogo() {
  const bool drawn = DrawLogoAndBadges();
  gLogoResolution = GetVideoResolution();
  if (!drawn) return;

  if (const auto bounds = GetLogoBounds(); bounds && gNativeLogoMode) InstallBgrtTable(*bounds);
  const auto items = ReadBoardItemControl();
  if (!IsLargeScreen() && items && items->ShowSetupPrompt) {
    DisplayTextOnGraphics(FetchHiiString(Str::LogoPrompt).c_str(), 0, kPromptBottomMargin,
                          Placement::BottomCenter, kPromptColor, kPromptBackground);
  }
}

void ShowLargeScreenPrompt() {
  if (IsLargeScreen()) DrawLargePrompt(ReadFvFileRawSection(kLargePromptFileGuid));
}

void BlankLogoOnLargeScreen() {
  if (!IsLargeScreen()) return;
  const auto items = ReadBoardItemControl();
  if (!items || items->ShowSetupPrompt) return;

  ByteBuffer file = ReadFvFileRawSection(kLargePromptFileGuid);
  if (file.size() < gfx::kBmpHeaderSize) return;
  std::ranges::fill(std::span{file}.subspan(gfx::kBmpHeaderSize), 0);
  DrawLargePrompt(std::move(file));
}
