// The keys of the on-screen keyboard, and where they lie in its window.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/keys.h"

namespace board {

struct ScreenKey {
  bool IsShift() const { return Character == 0 && ScanCode == 0; }
  bool Contains(int32_t x, int32_t y) const {
    return x >= X && x < X + Width && y >= Y && y < Y + Height;
  }
  KeyRecord Stroke(bool shifted) const {
    return {.ScanCode = ScanCode, .UnicodeChar = shifted ? ShiftedCharacter : Character};
  }

  char16_t Character = 0;
  char16_t ShiftedCharacter = 0;
  uint16_t ScanCode = 0;
  std::u16string_view Name;  // its legend, unless that is its character

  // In pixels, from the window's top left corner.
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

struct KeyLayout {
  std::span<const ScreenKey> Keys;
  int32_t Width;
  int32_t Height;
};

const KeyLayout& FullKeyLayout();
const KeyLayout& DigitKeyLayout();

}  // namespace board
