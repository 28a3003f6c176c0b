// How the text-mode setup divides the screen into frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "textui/screen.h"

enum class FrameKind : uint8_t { Main, Title, Help, Legend, PageTabs, BottomLine };

struct FRAME_LAYOUT {
  FrameKind Kind;
  CellRect Area;
  uint8_t Foreground;
  uint8_t Background;
  bool Visible = true;
  bool Bordered = false;  // Keeps the frame's first and last rows free.
};

inline constexpr size_t kControlMargin = 2;  // From a frame's left edge to its controls.
inline constexpr size_t kValueMargin = 2;

// The frames, and the width of the prompt column of two-column controls.
extern constinit std::span<const FRAME_LAYOUT> gFrameLayout;
extern constinit size_t gPromptColumns;

// Restores the console's mode, and chooses the two values above for it.
void InitTextLayout();
