// The keyboard, with Simple Text Input and Input Ex, and the scripted user who sits at it.
#pragma once

#include "platform/uefi/console.h"
#include "tests/firmware/handle_database.h"

namespace firmware {

// A key stroke, made from a character (u'a', u'\r') or a scan code (SCAN_F10).
struct Key {
  Key(char16_t character, uint32_t shiftState = 0)
      : Data{{SCAN_NULL, character}, {EFI_SHIFT_STATE_VALID | shiftState, 0}} {}
  Key(uint16_t scanCode, uint32_t shiftState = 0)
      : Data{{scanCode, CHAR_NULL}, {EFI_SHIFT_STATE_VALID | shiftState, 0}} {}

  EFI_KEY_DATA Data;
};

class KeyboardDevice : public Device {
 public:
  KeyboardDevice(HandleDatabase& handles, EventQueue& events, VirtualClock& clock);

  // How long the code must have looked for a key in vain before the script takes its next step.
  Duration Pace = std::chrono::milliseconds{50};
  EFI_KEY_TOGGLE_STATE ToggleState = EFI_TOGGLE_STATE_VALID;

  // Puts a key into the buffer now, where a reset or a flush will find it.
  void Press(const Key& key);

  // The script: steps that are taken one by one, each once the code has read the key before it and
  // is waiting again. Flushing the keyboard therefore loses none of them.
  //   Keyboard.Type(u"secret\r").Then([&] { EXPECT_TRUE(Console.Shows(u"Welcome"));
  //   }).Type(SCAN_ESC);
  KeyboardDevice& Type(const Key& key);
  KeyboardDevice& Type(std::u16string_view text);
  KeyboardDevice& Then(std::function<void()> action);
  KeyboardDevice& Await(std::function<bool()> condition);
  KeyboardDevice& Pause(Duration time);

  // Whether every step was taken and every key was read.
  bool Done() const { return Script_.empty() && Buffer_.empty(); }

  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* Protocol() { return &Input_; }

 private:
  struct Listener {
    EFI_KEY_DATA Wanted;
    EFI_KEY_NOTIFY_FUNCTION Notify;
  };

  bool HasKey();
  void AdvanceScript();

  EFI_STATUS Reset(bool extendedVerification);
  EFI_STATUS ReadKeyStroke(EFI_INPUT_KEY* key);
  EFI_STATUS ReadKeyStrokeEx(EFI_KEY_DATA* key);
  EFI_STATUS SetState(const EFI_KEY_TOGGLE_STATE* state);
  EFI_STATUS RegisterKeyNotify(const EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION notify,
                               void** handle);
  EFI_STATUS UnregisterKeyNotify(void* handle);

  VirtualClock& Clock_;
  Bound<EFI_SIMPLE_TEXT_INPUT_PROTOCOL> Input_;
  Bound<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL> InputEx_;
  std::deque<EFI_KEY_DATA> Buffer_;
  // A step is tried until it says that it is done.
  std::deque<std::function<bool()>> Script_;
  std::optional<Duration> WaitingSince_;
  std::map<void*, Listener> Listeners_;
};

}  // namespace firmware
