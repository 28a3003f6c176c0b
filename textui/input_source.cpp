#include "textui/input_source.h"

#include <array>
#include <utility>

#include "engine/hooks.h"
#include "platform/protocol.h"
#include "platform/protocols/key_code.h"

namespace {

constexpr uint64_t kKeyWaitMilliseconds = 50;
constexpr uint64_t kKeyPollMilliseconds = 10;
constexpr uint64_t kTickMilliseconds = 100;

// False when waiting is not possible, as above TPL_APPLICATION.
bool WaitForKeyOrTimeout(const KEY_CODE_PROTOCOL& keyboard) {
  Event timeout = Event::Timer();
  if (EFI_ERROR(timeout.StartOnce(kKeyWaitMilliseconds))) return false;
  std::array events = {keyboard.WaitForKey, timeout.get()};
  size_t signalled = 0;
  return !EFI_ERROR(gBS->WaitForEvent(events.size(), events.data(), &signalled));
}

std::optional<KeyRecord> PollForKey(KEY_CODE_PROTOCOL* keyboard) {
  for (uint64_t waited = 0; waited < kKeyWaitMilliseconds; waited += kKeyPollMilliseconds) {
    if (const auto key = keyboard ? ReadKeyCodeAndDrain(*keyboard) : std::nullopt) return key;
    DelayMilliseconds(kKeyPollMilliseconds);
  }
  return std::nullopt;
}

}  // namespace

KeyAction MapPointerEventToAction(const TextPointerEvent& event) {
  switch (event.Kind) {
    case PointerEventKind::SecondaryClick:
      return KeyAction::Escape;
    case PointerEventKind::Press:
      return KeyAction::PointerPress;
    case PointerEventKind::Click:
      return KeyAction::Enter;
    case PointerEventKind::Drag:
      return KeyAction::PointerDrag;
    case PointerEventKind::Release:
      return KeyAction::PointerRelease;
  }
  return KeyAction::None;
}

KeyAction TM_INPUT_EVENT::Action() const {
  if (Kind == InputKind::Key) return MapKeyToAction(Key);
  if (Kind == InputKind::Pointer) return MapPointerToAction(Pointer);
  return KeyAction::None;
}

std::optional<KeyRecord> ReadKeyWithTimeout() {
  auto* const keyboard = HandleProtocol<KEY_CODE_PROTOCOL>(gST->ConsoleInHandle);
  if (keyboard && WaitForKeyOrTimeout(*keyboard)) return ReadKeyCodeAndDrain(*keyboard);
  return PollForKey(keyboard);
}

// Without its timer the source still gives keys.
TM_INPUT_SOURCE::TM_INPUT_SOURCE() : TickTimer_(Event::Timer(OnTick, this)) {
  TickTimer_.StartPeriodic(kTickMilliseconds);
}

void TM_INPUT_SOURCE::OnTick(EFI_EVENT /*event*/, void* source) {
  ++static_cast<TM_INPUT_SOURCE*>(source)->PendingTicks_;
}

EFI_STATUS TM_INPUT_SOURCE::GetInput() {
  if (Held.Kind != InputKind::None) return EFI_SUCCESS;
  if (PendingTicks_ != 0) {
    Held.Kind = InputKind::Tick;
    Held.Ticks = std::exchange(PendingTicks_, 0);
    return EFI_SUCCESS;
  }
  const auto key = ReadKeyWithTimeout();
  if (!key) return EFI_UNSUPPORTED;
  Held = TM_INPUT_EVENT::OfKey(*key);
  return EFI_SUCCESS;
}

void TM_INPUT_SOURCE::ClearInput() { Held = {}; }

TM_INPUT_EVENT* TM_INPUT_SOURCE::Next() {
  ClearInput();
  return EFI_ERROR(GetInput()) ? nullptr : &Held;
}
