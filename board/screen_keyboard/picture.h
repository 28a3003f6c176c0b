// Draws the on-screen keyboard.
#pragma once

#include <cstdint>
#include <span>

#include "board/screen_keyboard/layouts.h"

namespace board {

struct KeyboardState {
  bool operator==(const KeyboardState&) const = default;

  const ScreenKey* Hovered = nullptr;
  const ScreenKey* Pressed = nullptr;
  bool Shifted = false;  // for the next character
};

// Fills the pixels of a window of the layout's size.
void DrawKeyboard(const KeyLayout& layout, const KeyboardState& state, std::span<uint32_t> pixels);

}  // namespace board
