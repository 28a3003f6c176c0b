#include "board/console/keyboard.h"

#include <utility>

#include "platform/protocol.h"
#include "platform/protocols/key_code.h"
#include "platform/uefi/console.h"

namespace board {
namespace {

constinit EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* gInput = nullptr;
constinit bool gLocked = false;
constinit bool gJustGaveKey = false;
constinit std::optional<KeyRecord> gTypedKey;

EFI_STATUS Reset(KEY_CODE_PROTOCOL* /*self*/, bool extendedVerification) {
  gJustGaveKey = false;
  gTypedKey.reset();
  return gInput->Reset(gInput, extendedVerification);
}

EFI_STATUS TakeKey(KeyRecord& key) {
  if (const auto typed = std::exchange(gTypedKey, std::nullopt)) {
    key = *typed;
    return EFI_SUCCESS;
  }
  EFI_KEY_DATA stroke{};
  const EFI_STATUS status = gInput->ReadKeyStrokeEx(gInput, &stroke);
  key = {.ScanCode = stroke.Key.ScanCode,
         .UnicodeChar = stroke.Key.UnicodeChar,
         .ShiftState = stroke.KeyState.KeyShiftState,
         .ToggleState = stroke.KeyState.KeyToggleState};
  return status;
}

EFI_STATUS ReadKey(KEY_CODE_PROTOCOL* /*self*/, KeyRecord* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  // The driver drops every key that it finds behind the first. Pretending once that there is none
  // keeps what a fast typist has typed.
  if (std::exchange(gJustGaveKey, false)) return EFI_NOT_READY;

  const EFI_STATUS status = TakeKey(*key);
  if (EFI_ERROR(status)) return status;
  if (gLocked) return EFI_NOT_READY;
  gJustGaveKey = true;
  return EFI_SUCCESS;
}

constinit KEY_CODE_PROTOCOL gKeyCodes = {Reset, ReadKey, nullptr};

}  // namespace

EFI_STATUS InstallKeyCodeInput() {
  gInput = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  if (!gInput) return EFI_NOT_FOUND;
  gKeyCodes.WaitForKey = gInput->WaitForKeyEx;

  const EFI_STATUS status = InstallProtocol(gST->ConsoleInHandle, &gKeyCodes);
  if (EFI_ERROR(status) || !gST->ConsoleOutHandle ||
      gST->ConsoleOutHandle == gST->ConsoleInHandle) {
    return status;
  }
  return InstallProtocol(gST->ConsoleOutHandle, &gKeyCodes);
}

void TypeKey(const KeyRecord& key) { gTypedKey = key; }

void SetKeyboardLocked(bool locked) { gLocked = locked; }

}  // namespace board
