// The record in which a key press travels, and the actions that keys stand for.
#pragma once

#include <cstddef>
#include <cstdint>

// Bits of KeyRecord::ShiftState. Each modifier has one bit for its left key and one for its right.
inline constexpr uint32_t kShiftKeys = 0x03;
inline constexpr uint32_t kControlKeys = 0x0C;
inline constexpr uint32_t kAltKeys = 0x30;
inline constexpr uint32_t kLogoKeys = 0xC0;
inline constexpr uint32_t kMenuKey = 0x100;
inline constexpr uint32_t kSystemRequestKey = 0x200;
inline constexpr uint32_t kShiftStateValid = 0x80000000;

// Bit of KeyRecord::ToggleState: the keyboard also reports modifiers that change on their own.
inline constexpr uint8_t kKeyStateExposed = 0x40;

// One key press, as the key-code protocol delivers it.
struct KeyRecord {
  uint16_t ScanCode = 0;
  char16_t UnicodeChar = 0;
  uint32_t ShiftState = 0;
  uint8_t ToggleState = 0;
  uint32_t KeyCode = 0;  // The key's place on the keyboard, whatever the layout.
  uint8_t Reserved[4] = {};

  // Whether only a modifier changed and no key was pressed.
  constexpr bool IsStateOnly() const {
    return (ToggleState & kKeyStateExposed) != 0 && ScanCode == 0 && UnicodeChar == 0;
  }
};
static_assert(sizeof(KeyRecord) == 20);
static_assert(offsetof(KeyRecord, KeyCode) == 12);

// What a key or a pointer event asks of the control that receives it.
enum class KeyAction : uint32_t {
  None = 0,
  Left = 1,
  Right = 2,
  Up = 3,
  Down = 4,
  PageUp = 5,
  PageDown = 6,
  NextField = 7,      // Tab
  PreviousField = 8,  // Shift+Tab
  Enter = 9,
  Increase = 10,  // '+'
  Decrease = 11,  // '-'
  Backspace = 12,
  Escape = 13,
  Letter = 14,
  Digit = 15,
  ScrollHelpUp = 16,    // 'k'
  ScrollHelpDown = 17,  // 'm'
  Home = 18,
  End = 19,
  PointerPress = 20,
  PointerDrag = 21,
  PointerRelease = 22,
  Space = 24,
};

// Whether a key pressed with the modifiers `pressed` is the one that `wanted` describes. Where
// `wanted` names both keys of a modifier, either of them will do. The valid bit is ignored.
constexpr bool MatchKeyShiftState(uint32_t pressed, uint32_t wanted) {
  constexpr uint32_t kModifiers[] = {kShiftKeys, kControlKeys, kAltKeys, kLogoKeys};
  for (const uint32_t bothKeys : kModifiers) {
    if ((wanted & bothKeys) == bothKeys && (pressed & bothKeys) != 0) pressed |= bothKeys;
  }
  return (pressed | kShiftStateValid) == (wanted | kShiftStateValid);
}
