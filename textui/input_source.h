// The events that drive text-mode dialogs: keys from the console and the ticks of a timer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/event.h"
#include "platform/keys.h"
#include "platform/uefi/console.h"

enum class PointerEventKind : uint32_t {
  SecondaryClick = 1,
  Press = 2,
  Click = 4,
  Drag = 6,
  Release = 9,
};

struct TextPointerEvent {
  uint16_t Row = 0;
  uint16_t Column = 0;
  PointerEventKind Kind{};
};

// The default of HOOK_MAP_POINTER.
KeyAction MapPointerEventToAction(const TextPointerEvent& event);

enum class InputKind : uint16_t { None, Key, Tick, Pointer };

// One event. Only the member of its kind is set.
struct TM_INPUT_EVENT {
  InputKind Kind = InputKind::None;
  KeyRecord Key;
  uint32_t Ticks = 0;  // Since the last tick event.
  TextPointerEvent Pointer;

  static TM_INPUT_EVENT OfKey(const KeyRecord& key) { return {InputKind::Key, key, 0, {}}; }

  // What a key or pointer event asks for.
  KeyAction Action() const;
};

// Keys that the keyboard reports by their place alone; they are neither typed nor refused.
inline constexpr std::array<uint32_t, 3> kSilentKeyCodes = {31, 85, 103};

// A key that means nothing: one of those, or a key without scan code and character.
constexpr bool IsSilentKey(const KeyRecord& key) {
  return (key.ScanCode == SCAN_NULL && key.UnicodeChar == CHAR_NULL) ||
         std::ranges::find(kSilentKeyCodes, key.KeyCode) != kSilentKeyCodes.end();
}

// Waits up to 50 ms for a key. Keys typed ahead of it are dropped.
std::optional<KeyRecord> ReadKeyWithTimeout();

// Produces keys and 100 ms ticks, one at a time. The controls also understand pointer events, for
// a source that has some.
class TM_INPUT_SOURCE {
 public:
  TM_INPUT_SOURCE();
  TM_INPUT_SOURCE(const TM_INPUT_SOURCE&) = delete;
  TM_INPUT_SOURCE& operator=(const TM_INPUT_SOURCE&) = delete;

  // Fills Held unless it holds an event already. EFI_UNSUPPORTED when nothing happened.
  EFI_STATUS GetInput();
  void ClearInput();

  // Drops the held event and gets the next; null when nothing happened.
  TM_INPUT_EVENT* Next();

  TM_INPUT_EVENT Held;

 private:
  static void OnTick(EFI_EVENT event, void* source);

  uint32_t PendingTicks_ = 0;
  Event TickTimer_;
};

// The source of the running dialog or application; null while none runs.
inline constinit TM_INPUT_SOURCE* gInputSource = nullptr;

// Borrows gInputSource for a dialog, or provides it for that long when there is none.
class ScopedInputSource {
 public:
  ScopedInputSource() : Source_(gInputSource ? gInputSource : &Own_.emplace()) {
    gInputSource = Source_;
  }
  ScopedInputSource(const ScopedInputSource&) = delete;
  ScopedInputSource& operator=(const ScopedInputSource&) = delete;
  ~ScopedInputSource() {
    Source_->ClearInput();
    if (Own_) gInputSource = nullptr;
  }

  TM_INPUT_SOURCE* operator->() const { return Source_; }

 private:
  std::optional<TM_INPUT_SOURCE> Own_;
  TM_INPUT_SOURCE* Source_;
};
