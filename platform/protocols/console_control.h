// Console Control: switches the screen between text and pictures, and locks the keyboard.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

enum class ConsoleScreen : uint32_t { Text = 0, Graphics = 1 };

struct CONSOLE_CONTROL_PROTOCOL {
  static constexpr EFI_GUID kGuid = {
      0xF42F7782, 0x012E, 0x4C12, {0x99, 0x56, 0x49, 0xF9, 0x43, 0x04, 0xF7, 0x21}};

  // Each of the results is optional.
  EFI_STATUS (*GetMode)(CONSOLE_CONTROL_PROTOCOL* self, ConsoleScreen* screen, bool* hasGraphics,
                        bool* inputLocked);
  // A change of mode may clear the screen.
  EFI_STATUS (*SetMode)(CONSOLE_CONTROL_PROTOCOL* self, ConsoleScreen screen);
  // Locks the keyboard. A second call with the same password unlocks it.
  EFI_STATUS (*LockStdIn)(CONSOLE_CONTROL_PROTOCOL* self, const char16_t* password);
};
