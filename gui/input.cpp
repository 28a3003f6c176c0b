#include "gui/input.h"

#include <optional>

#include "gui/application.h"
#include "gui/pointer_reader.h"
#include "gui/ui_state.h"
#include "gui/upcalls.h"
#include "platform/protocol.h"
#include "platform/protocols/key_code.h"
#include "platform/uefi/console.h"

namespace {

// The protocols are looked up at each poll: a driver may reinstall them, or bring them late.
std::optional<KeyRecord> ReadConsoleKey() {
  auto* const input = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  EFI_KEY_DATA data{};
  if (!input || EFI_ERROR(input->ReadKeyStrokeEx(input, &data))) return std::nullopt;
  return KeyRecord{data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState,
                   data.KeyState.KeyToggleState};
}

// With the position of the moment: an earlier report may have run a popup's loop.
void Report(void (CPointerListener::*event)(int32_t, int32_t)) {
  CUiState& state = GetUiState();
  state.PointerListeners.ForEach(
      [&](CPointerListener& listener) { (listener.*event)(state.PointerX, state.PointerY); });
}

void DispatchButton(PointerButton button) {
  CUiState& state = GetUiState();
  const bool left = button == PointerButton::Left;
  const bool right = button == PointerButton::Right;
  const bool leftBefore = std::exchange(state.LeftHeld, left);
  const bool rightBefore = std::exchange(state.RightHeld, right);

  if (left) Report(leftBefore ? &CPointerListener::OnMove : &CPointerListener::OnLeftDown);
  if (right) Report(rightBefore ? &CPointerListener::OnMove : &CPointerListener::OnRightDown);
  if (button == PointerButton::Third) Report(&CPointerListener::OnThirdDown);
  if (leftBefore && !left) Report(&CPointerListener::OnLeftUp);
  if (rightBefore && !right) Report(&CPointerListener::OnRightUp);
  if (button == PointerButton::None) Report(&CPointerListener::OnMove);
}

}  // namespace

void DispatchKey() {
  CUiState& state = GetUiState();
  const KeyAction action = MapGuiKey(state.LastKey);
  state.KeyListeners.ForEach([action](CKeyListener& listener) { listener.HandleKey(action); });
}

bool PollKeys() {
  auto* const keyCodes = HandleProtocol<KEY_CODE_PROTOCOL>(gST->ConsoleInHandle);
  const auto key = keyCodes ? ReadKeyCodeAndDrain(*keyCodes) : ReadConsoleKey();
  if (!key) return false;
  GetUiState().LastKey = *key;
  GetUiState().LastKeyIsExtended = keyCodes != nullptr;
  DispatchKey();
  return true;
}

bool PollPointer() {
  CUiState& state = GetUiState();
  const auto report = state.PointerDevice ? state.PointerDevice->ReadPointerState() : std::nullopt;
  if (!report) return false;

  if (report->Button == PointerButton::WheelUp || report->Button == PointerButton::WheelDown) {
    state.LastKey = {.ScanCode = report->Button == PointerButton::WheelUp ? SCAN_UP : SCAN_DOWN};
    DispatchKey();
    return true;
  }

  state.PointerX = report->X;
  state.PointerY = report->Y;
  if (const auto& cursor = GetApplication().CursorView) cursor->SetPosition(report->X, report->Y);
  DispatchButton(report->Button);
  return true;
}
