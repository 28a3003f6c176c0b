// The platform's pointer protocol, with a position and a button state that a test sets.
#pragma once

#include <deque>
#include <functional>

#include "platform/protocols/pointer.h"
#include "tests/firmware/handle_database.h"

class ScriptedPointer : public firmware::Device {
 public:
  explicit ScriptedPointer(firmware::HandleDatabase& handles);

  POINTER_PROTOCOL& Protocol() { return Protocol_; }

  int32_t X = 0;
  int32_t Y = 0;
  PointerButtonState Buttons = PointerButtonState::None;
  // Button states that the next reads take in turn, as a tablet's queue of reports gives them.
  std::deque<PointerButtonState> Queued;
  bool Busy = false;
  // Runs before every read, which is once in each pass of the main loop and of the modal loops.
  std::function<void()> BeforeRead;

 private:
  static ScriptedPointer& Of(POINTER_PROTOCOL* self);

  firmware::Bound<POINTER_PROTOCOL> Protocol_{};
};
