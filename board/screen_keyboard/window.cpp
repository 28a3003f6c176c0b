#include "board/screen_keyboard/window.h"

#include <algorithm>

#include "board/console/keyboard.h"
#include "board/screen_keyboard/picture.h"
#include "platform/protocol.h"
#include "platform/protocols/popup_window.h"

namespace board {
namespace {

constexpr int32_t kBottomMargin = 8;

struct Position {
  int32_t X;
  int32_t Y;
};

constinit EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphics = nullptr;
constinit bool gDigitsOnly = false;
constinit KeyboardState gState;
// Nothing until the user has dragged the window.
constinit std::optional<Position> gChosenPosition;

const KeyLayout& Layout() { return gDigitsOnly ? DigitKeyLayout() : FullKeyLayout(); }

size_t PixelCount() { return static_cast<size_t>(Layout().Width) * Layout().Height; }

// By itself the window stands at the bottom of the screen, in the middle.
Position Origin() {
  if (!gGraphics) return {};
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& screen = *gGraphics->Mode->Info;
  const int32_t right = static_cast<int32_t>(screen.HorizontalResolution) - Layout().Width;
  const int32_t bottom = static_cast<int32_t>(screen.VerticalResolution) - Layout().Height;
  const Position wanted = gChosenPosition.value_or(Position{right / 2, bottom - kBottomMargin});
  return {std::max(std::min(wanted.X, right), 0), std::max(std::min(wanted.Y, bottom), 0)};
}

void Redraw(const POPUP_WINDOW_PROTOCOL& window) {
  Vector<uint32_t> pixels;
  if (!window.Visible || !gGraphics || !pixels.Resize(PixelCount())) return;
  DrawKeyboard(Layout(), gState, pixels);
  gGraphics->Blt(gGraphics, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels.data()),
                 EfiBltBufferToVideo, 0, 0, Origin().X, Origin().Y, Layout().Width, Layout().Height,
                 0);
}

const ScreenKey* FindKeyUnder(POINTER_PROTOCOL& pointer) {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  if (EFI_ERROR(pointer.GetPosition(&pointer, &x, &y, &z))) return nullptr;
  const Position origin = Origin();
  const auto keys = Layout().Keys;
  const auto key = std::ranges::find_if(
      keys, [&](const ScreenKey& each) { return each.Contains(x - origin.X, y - origin.Y); });
  return key == keys.end() ? nullptr : &*key;
}

void Strike(const ScreenKey& key) {
  if (!key.IsShift()) TypeKey(key.Stroke(gState.Shifted));
  gState.Shifted = key.IsShift() && !gState.Shifted;
}

// A key is struck when it is released. At the press, Enter would close the window and leave the
// rest of the click to whatever lies under it.
void FollowPointer(POINTER_PROTOCOL& pointer) {
  PointerButtonState buttons = PointerButtonState::None;
  pointer.GetButtons(&pointer, &buttons);
  gState.Hovered = FindKeyUnder(pointer);
  if (buttons == PointerButtonState::Left) {
    if (!gState.Pressed) gState.Pressed = gState.Hovered;
  } else if (const ScreenKey* key = std::exchange(gState.Pressed, nullptr)) {
    if (key == gState.Hovered) Strike(*key);
  }
}

// Setup gives or takes the pointer in each pass of its loop. That is the moment to look at it: from
// a timer, the window would draw into a screen that setup may be composing.
EFI_STATUS SetPointer(POPUP_WINDOW_PROTOCOL* self, POINTER_PROTOCOL* pointer) {
  const KeyboardState before = gState;
  if (pointer && self->Visible) {
    FollowPointer(*pointer);
  } else {
    gState.Hovered = gState.Pressed = nullptr;
  }
  if (gState != before) Redraw(*self);
  return EFI_SUCCESS;
}

EFI_STATUS Show(POPUP_WINDOW_PROTOCOL* self) {
  self->Visible = true;
  return EFI_SUCCESS;
}

EFI_STATUS Hide(POPUP_WINDOW_PROTOCOL* self) {
  self->Visible = false;
  gState = {};
  return EFI_SUCCESS;
}

EFI_STATUS Start(POPUP_WINDOW_PROTOCOL* self) {
  gChosenPosition.reset();
  return Hide(self);
}

EFI_STATUS GetPixels(POPUP_WINDOW_PROTOCOL* /*self*/, uint32_t** pixels) {
  DrawKeyboard(Layout(), gState, {*pixels, PixelCount()});
  return EFI_SUCCESS;
}

// With no layout asked for, the window shows all keys.
EFI_STATUS SetLayout(POPUP_WINDOW_PROTOCOL* self, KeyboardLayout layout) {
  const bool digitsOnly = layout == KeyboardLayout::Digits;
  if (std::exchange(gDigitsOnly, digitsOnly) == digitsOnly) return EFI_SUCCESS;
  gState = {};
  Redraw(*self);
  return EFI_SUCCESS;
}

EFI_STATUS GetSize(POPUP_WINDOW_PROTOCOL* /*self*/, uint32_t* width, uint32_t* height) {
  *width = Layout().Width;
  *height = Layout().Height;
  return EFI_SUCCESS;
}

EFI_STATUS SetPosition(POPUP_WINDOW_PROTOCOL* /*self*/, int32_t x, int32_t y) {
  gChosenPosition = Position{x, y};
  return EFI_SUCCESS;
}

EFI_STATUS GetOrigin(POPUP_WINDOW_PROTOCOL* /*self*/, uint32_t /*reserved*/, int32_t* y,
                     int32_t* x) {
  *x = Origin().X;
  *y = Origin().Y;
  return EFI_SUCCESS;
}

EFI_STATUS SetGraphics(POPUP_WINDOW_PROTOCOL* /*self*/, EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics,
                       bool enable) {
  gGraphics = enable ? graphics : nullptr;
  return EFI_SUCCESS;
}

constinit POPUP_WINDOW_PROTOCOL gWindow{
    .Start = Start,
    .Show = Show,
    .Hide = Hide,
    .GetPixels = GetPixels,
    .SetLayout = SetLayout,
    .GetSize = GetSize,
    .SetPosition = SetPosition,
    .GetOrigin = GetOrigin,
    .SetPointer = SetPointer,
    .Stop = Hide,
    .SetGraphics = SetGraphics,
};

}  // namespace

EFI_STATUS InstallScreenKeyboard() { return InstallProtocol(&gWindow); }

}  // namespace board
