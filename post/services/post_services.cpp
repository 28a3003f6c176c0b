#include "post/services/post_services.h"

#include <algorithm>

#include "engine/hii/glyphs.h"
#include "engine/hii/protocols.h"
#include "engine/state.h"
#include "post/flow/post_flow.h"
#include "post/logo/bgrt.h"
#include "post/logo/picture_drawing.h"
#include "post/logo/progress_bar.h"
#include "post/screen/message_area.h"
#include "post/screen/post_screen.h"
#include "post/services/override.h"
#include "post/services/post_menu.h"
#include "textui/console.h"
#include "textui/dialogs/post_boxes.h"
#include "textui/dialogs/text_entry.h"
#include "textui/screen.h"

namespace {

using Override = POST_SCREEN_OVERRIDE_INTERFACE;

// A dialog puts back the text under it, but not a logo. So where one is shown, the display's
// pixels are kept for as long as the dialog is up.
class [[nodiscard]] ScopedLogoKeeper {
 public:
  ScopedLogoKeeper() {
    const bool logoScreen = gLogoShown != LogoMode::None && gPostState <= PostState::HotKeyWait;
    if (logoScreen || gPostState == PostState::TextScreen) Pixels_ = CaptureScreen();
  }
  ScopedLogoKeeper(const ScopedLogoKeeper&) = delete;
  ScopedLogoKeeper& operator=(const ScopedLogoKeeper&) = delete;
  ~ScopedLogoKeeper() {
    if (gLogoShown == Logo_) ShowCapturedScreen(Pixels_);
  }

 private:
  Picture Pixels_;
  LogoMode Logo_ = gLogoShown;
};

// Shows a dialog through the override's `Slot`, or else with the driver's `own` function.
template <auto Slot, typename Dialog, typename... Parameters>
EFI_STATUS ShowDialog(Dialog own, Parameters... arguments) {
  if (!gST->ConOut) return EFI_NOT_READY;
  if (const Override* other = ShareEngineDataWithOverride()) return (other->*Slot)(arguments...);
  return own(arguments...);
}

template <typename Dialog>
auto KeepingLogo(Dialog dialog) {
  return [dialog](auto... arguments) {
    const ScopedLogoKeeper keeper;
    return dialog(arguments...);
  };
}

EFI_STATUS CheckLinesAllowed() {
  if (!gPostOutputEnabled) return EFI_UNSUPPORTED;
  return gST->ConOut ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS PrintPostLine(const char16_t* text) {
  const EFI_STATUS status = CheckLinesAllowed();
  if (!EFI_ERROR(status)) PrintPostMessage(ViewOf(text), PostMessageMode::WholeLine);
  return status;
}

EFI_STATUS PrintPostLineEx(const char16_t* text, uint64_t mode) {
  if (const EFI_STATUS status = CheckLinesAllowed(); EFI_ERROR(status)) return status;
  if (mode != kPostLineContinue) return EFI_UNSUPPORTED;
  PrintPostMessage(ViewOf(text), PostMessageMode::Continue);
  return EFI_SUCCESS;
}

EFI_STATUS ShowPostTextScreen() {
  if (!gPostOutputEnabled || gLogoShown == LogoMode::None || !FindGraphicsOutput()) {
    return EFI_UNSUPPORTED;
  }
  gLogoShown = LogoMode::None;
  EraseBootLogo();
  RedrawPostScreen();
  return EFI_SUCCESS;
}

EFI_STATUS SetPostCursorPosition(uint64_t column, uint64_t row) {
  if (column >= gScreenColumns || row >= gScreenRows) return EFI_UNSUPPORTED;
  gPostArea.CursorColumn = column;
  gPostArea.CursorRow = row;
  return EFI_SUCCESS;
}

EFI_STATUS GetPostCursorPosition(uint64_t* column, uint64_t* row) {
  if (!column || !row) return EFI_INVALID_PARAMETER;
  *column = std::min(gPostArea.CursorColumn, gScreenColumns - 1);
  *row = std::min(gPostArea.CursorRow, gScreenRows - 1);
  return EFI_SUCCESS;
}

EFI_STATUS InitPostProgressBar(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                               uint64_t steps) {
  if (const Override* other = ShareEngineDataWithOverride()) {
    return other->InitProgressBar(x, y, width, height, steps);
  }
  if (steps == 0) return EFI_INVALID_PARAMETER;
  gProgressBar = {.X = x,
                  .Y = y,
                  .Width = width / steps * steps,
                  .Height = height,
                  .Step = width / steps,
                  .Current = gProgressBar.Current,
                  .Initialised = true};
  return EFI_SUCCESS;
}

uint32_t GetPostState() { return static_cast<uint32_t>(gPostState); }

EFI_STATUS SetPostAttribute(uint8_t attribute) {
  gPostArea.Attribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS GetPostAttribute(uint8_t* attribute) {
  if (!attribute) return EFI_INVALID_PARAMETER;
  *attribute = gPostArea.Attribute;
  return EFI_SUCCESS;
}

EFI_STATUS ShowPostMessageBox(const char16_t* title, const char16_t* message, MessageBoxType type,
                              uint8_t* result) {
  return ShowDialog<&Override::MessageBox>(KeepingLogo(ShowTitledMessageBox), title, message, type,
                                           result);
}

EFI_STATUS ShowPostInfoBox(const char16_t* title, const char16_t* message, uint64_t seconds,
                           EFI_EVENT* closeEvent) {
  return ShowDialog<&Override::InfoBox>(ShowInfoBox, title, message, seconds, closeEvent);
}

EFI_STATUS ShowPostMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID legend,
                        POST_MENU_ITEM* items, uint16_t itemCount, uint16_t* selection) {
  if (gPostState < PostState::HotKeyWait) return EFI_NOT_READY;
  return ShowDialog<&Override::Menu>(RunPostMenu, strings, title, legend, items, itemCount,
                                     selection);
}

EFI_STATUS ShowPostMessageBoxEx(const char16_t* title, const char16_t* message,
                                const char16_t* legend, uint32_t style, MessageBoxType type,
                                const EFI_STRING_ID* buttons, uint16_t buttonCount,
                                const POST_KEY* keys, uint16_t keyCount, uint8_t* result,
                                POST_KEY* key) {
  return ShowDialog<&Override::MessageBoxEx>(KeepingLogo(ShowMessageBoxEx), title, message, legend,
                                             style, type, buttons, buttonCount, keys, keyCount,
                                             result, key);
}

EFI_STATUS ShowPostProgressMessageBox(ProgressBoxAction action, const char16_t* title,
                                      const char16_t* message, const char16_t* legend,
                                      uint64_t percent, void** box, POST_KEY* key) {
  return ShowDialog<&Override::ProgressMessageBox>(ShowProgressMessageBox, action, title, message,
                                                   legend, percent, box, key);
}

EFI_STATUS ShowPostTextEntryBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, TEXT_ENTRY_ITEM* items,
                                uint16_t itemCount, TEXT_ENTRY_VALIDATOR validate) {
  return ShowDialog<&Override::TextEntryBox>(KeepingLogo(ShowTextEntryDialog), strings, title,
                                             items, itemCount, validate);
}

EFI_STATUS NotifyLogoOverwritten() {
  ClearBootLogoDisplayedStatus();
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS DisplayTextOnGraphics(const char16_t* text, int64_t x, int64_t y, Placement placement,
                                 EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                 EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
  if (!gST->ConOut) return EFI_NOT_READY;
  if (!FindGraphicsOutput() || EFI_ERROR(LocateHiiProtocols()) || gLogoShown == LogoMode::None) {
    return EFI_UNSUPPORTED;
  }
  if (!text) return EFI_INVALID_PARAMETER;
  if (*text == CHAR_NULL) return EFI_SUCCESS;

  TextBitmap bitmap;
  const EFI_STATUS status = RenderStringToBitmap(text, foreground, background, bitmap);
  if (EFI_ERROR(status)) return status;
  BltToScreen({reinterpret_cast<const uint32_t*>(bitmap.Pixels.data()), bitmap.Pixels.size()},
              {static_cast<uint32_t>(bitmap.Width), static_cast<uint32_t>(bitmap.Height)},
              {placement, x, y});
  return status;
}

EFI_STATUS AdvancePostProgressBar() {
  if (const Override* other = ShareEngineDataWithOverride()) return other->AdvanceProgressBar();
  if (!gProgressBar.Initialised) return EFI_UNSUPPORTED;
  AdvanceProgressBarStep();
  return EFI_SUCCESS;
}

constinit POST_SERVICES_INTERFACE gPostServices = {
    RunPostFlow,         PrintPostLine,          PrintPostLineEx,       DisplayTextOnGraphics,
    ShowPostMessageBox,  ShowPostTextScreen,     SetPostCursorPosition, GetPostCursorPosition,
    InitPostProgressBar, AdvancePostProgressBar, GetPostState,          ShowPostInfoBox,
    SetPostAttribute,    ShowPostMenu,           ShowPostMessageBoxEx,  ShowPostProgressMessageBox,
    GetPostAttribute,    ShowPostTextEntryBox,
};

constinit const LOGO_STATUS_INTERFACE gLogoStatus = {NotifyLogoOverwritten};
