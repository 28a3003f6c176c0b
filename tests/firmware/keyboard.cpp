/*
 * Feeds keys to the code under test from one buffer, which a script of steps refills as virtual
 * time passes. Both text input protocols and their wait events come down to HasKey, which tries
 * the next step only when the buffer is empty. A step is a function that returns whether it is
 * done; Type, Then and Pause all become such steps through Await. Press goes round the script and
 * tells the listeners as it fills the buffer.
 */
#include "tests/firmware/keyboard.h"

namespace firmware {
namespace {

// A wanted shift state of zero matches any shift state; otherwise it must be equal bit for bit,
// the valid bit included. Toggle state is never compared.
bool Matches(const EFI_KEY_DATA& wanted, const EFI_KEY_DATA& key) {
  const uint32_t shiftState = wanted.KeyState.KeyShiftState;
  return wanted.Key.ScanCode == key.Key.ScanCode && wanted.Key.UnicodeChar == key.Key.UnicodeChar &&
         (shiftState == 0 || shiftState == key.KeyState.KeyShiftState);
}

}  // namespace

// Both wait events ask HasKey, so merely checking one of them can move the script on.
KeyboardDevice::KeyboardDevice(HandleDatabase& handles, EventQueue& events, VirtualClock& clock)
    : Device(handles),
      Clock_(clock),
      Input_{{Thunk<&KeyboardDevice::Reset>::Call, Thunk<&KeyboardDevice::ReadKeyStroke>::Call,
              events.CreateWaitEvent([this] { return HasKey(); })},
             this},
      InputEx_{
          {Thunk<&KeyboardDevice::Reset>::Call, Thunk<&KeyboardDevice::ReadKeyStrokeEx>::Call,
           events.CreateWaitEvent([this] { return HasKey(); }),
           Thunk<&KeyboardDevice::SetState>::Call, Thunk<&KeyboardDevice::RegisterKeyNotify>::Call,
           Thunk<&KeyboardDevice::UnregisterKeyNotify>::Call},
          this} {
  Offer(&Input_);
  Offer(&InputEx_);
  Plug();
}

void KeyboardDevice::Press(const Key& key) {
  EFI_KEY_DATA data = key.Data;
  data.KeyState.KeyToggleState |= ToggleState;
  Buffer_.push_back(data);
  Clock_.NoteProgress();
  // A copy, since a listener may unregister.
  for (const auto& [handle, listener] : std::map{Listeners_}) {
    if (Matches(listener.Wanted, data)) listener.Notify(&data);
  }
}

KeyboardDevice& KeyboardDevice::Type(const Key& key) {
  return Then([this, key] { Press(key); });
}

KeyboardDevice& KeyboardDevice::Type(std::u16string_view text) {
  // One step for each character, so each waits for its own Pace: u"secret\r" is seven steps and
  // takes at least 350 ms at the default of 50 ms.
  for (const char16_t character : text) Type(character);
  return *this;
}

KeyboardDevice& KeyboardDevice::Then(std::function<void()> action) {
  return Await([action = std::move(action)] {
    action();
    return true;
  });
}

KeyboardDevice& KeyboardDevice::Await(std::function<bool()> condition) {
  Script_.push_back(std::move(condition));
  return *this;
}

KeyboardDevice& KeyboardDevice::Pause(Duration time) {
  return Await([this, time, end = std::optional<Duration>{}]() mutable {
    // The end is fixed at the first try, not when the script is written. A pause of 200 ms first
    // tried at 1000 ms is done at the first try from 1200 ms on.
    if (!end) end = Clock_.Now() + time;
    Clock_.NoteProgress();
    return Clock_.Now() >= *end;
  });
}

bool KeyboardDevice::HasKey() {
  if (Buffer_.empty() && !Script_.empty()) AdvanceScript();
  return !Buffer_.empty();
}

void KeyboardDevice::AdvanceScript() {
  // The wait starts at the first look that finds no key. With a Pace of 50 ms and a first look at
  // 100 ms, looks before 150 ms leave the script alone.
  if (!WaitingSince_) WaitingSince_ = Clock_.Now();
  if (Clock_.Now() - *WaitingSince_ < Pace) return;

  // Taken out while it runs, since it may call code that reads keys.
  auto step = std::move(Script_.front());
  Script_.pop_front();
  // Cleared so that code run by the step begins a wait of its own if it looks for keys.
  const auto since = std::exchange(WaitingSince_, std::nullopt);
  if (step()) {
    Clock_.NoteProgress();
  } else {
    // Back to the front, ahead of any steps added meanwhile, and with the old start time, so that
    // the next look tries it again without another Pace.
    Script_.push_front(std::move(step));
    WaitingSince_ = since;
  }
}

EFI_STATUS KeyboardDevice::Reset(bool /*extendedVerification*/) {
  Buffer_.clear();
  return EFI_SUCCESS;
}

EFI_STATUS KeyboardDevice::ReadKeyStroke(EFI_INPUT_KEY* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  EFI_KEY_DATA data{};
  // Reads through the extended call, so a key taken by one protocol is gone for the other.
  const EFI_STATUS status = ReadKeyStrokeEx(&data);
  if (!EFI_ERROR(status)) *key = data.Key;
  return status;
}

EFI_STATUS KeyboardDevice::ReadKeyStrokeEx(EFI_KEY_DATA* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  if (!HasKey()) {
    *key = {{}, {EFI_SHIFT_STATE_VALID, ToggleState}};
    Clock_.Poll();
    return EFI_NOT_READY;
  }
  *key = Buffer_.front();
  Buffer_.pop_front();
  // Ends a wait that was already running when Press supplied the key, so that the next step waits
  // its full Pace.
  WaitingSince_.reset();
  return EFI_SUCCESS;
}

EFI_STATUS KeyboardDevice::SetState(const EFI_KEY_TOGGLE_STATE* state) {
  if (!state) return EFI_INVALID_PARAMETER;
  if ((*state & EFI_TOGGLE_STATE_VALID) == 0) return EFI_UNSUPPORTED;
  ToggleState = *state;
  return EFI_SUCCESS;
}

EFI_STATUS KeyboardDevice::RegisterKeyNotify(const EFI_KEY_DATA* key,
                                             EFI_KEY_NOTIFY_FUNCTION notify, void** handle) {
  if (!key || !notify || !handle) return EFI_INVALID_PARAMETER;
  *handle = NewToken();
  Listeners_[*handle] = {*key, notify};
  return EFI_SUCCESS;
}

EFI_STATUS KeyboardDevice::UnregisterKeyNotify(void* handle) {
  return Listeners_.erase(handle) != 0 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

}  // namespace firmware
