#include "board/console/console_control.h"

#include <utility>

#include "board/console/keyboard.h"
#include "platform/protocol.h"
#include "platform/protocols/console_control.h"
#include "platform/text.h"
#include "platform/uefi/console.h"
#include "platform/uefi/graphics.h"

namespace board {
namespace {

constinit ConsoleScreen gShownScreen = ConsoleScreen::Text;
constinit SecretString gLockPassword;  // Null while the keyboard is not locked.

EFI_STATUS GetMode(CONSOLE_CONTROL_PROTOCOL* /*self*/, ConsoleScreen* screen, bool* hasGraphics,
                   bool* inputLocked) {
  if (screen) *screen = gShownScreen;
  if (hasGraphics) *hasGraphics = IsProtocolInstalled(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid);
  if (inputLocked) *inputLocked = static_cast<bool>(gLockPassword);
  return EFI_SUCCESS;
}

// Text and pictures share one frame buffer here, so all there is to do is to clear it.
EFI_STATUS SetMode(CONSOLE_CONTROL_PROTOCOL* /*self*/, ConsoleScreen screen) {
  if (screen > ConsoleScreen::Graphics) return EFI_INVALID_PARAMETER;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* const console = gST->ConOut;
  if (std::exchange(gShownScreen, screen) == screen || !console) return EFI_SUCCESS;
  console->EnableCursor(console, false);
  console->SetAttribute(console, EFI_LIGHTGRAY | EFI_BACKGROUND_BLACK);
  return console->ClearScreen(console);
}

EFI_STATUS LockStdIn(CONSOLE_CONTROL_PROTOCOL* /*self*/, const char16_t* password) {
  if (!password) return EFI_INVALID_PARAMETER;
  if (!gLockPassword) {
    gLockPassword = WideString::Copy(password);
    if (!gLockPassword) return EFI_OUT_OF_RESOURCES;
  } else if (gLockPassword.view() == password) {
    gLockPassword = {};
  } else {
    return EFI_ACCESS_DENIED;
  }
  SetKeyboardLocked(static_cast<bool>(gLockPassword));
  return EFI_SUCCESS;
}

constinit const CONSOLE_CONTROL_PROTOCOL gProtocol = {GetMode, SetMode, LockStdIn};

}  // namespace

EFI_STATUS InstallConsoleControl() { return InstallProtocol(&gProtocol); }

}  // namespace board
