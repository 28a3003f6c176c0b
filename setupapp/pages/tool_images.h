// The pictures in board/pictures/tools. A "Hot" one is in the accent colour.
#pragma once

#include <cstdint>

enum class ToolImage : uint16_t {
  ExpandAll = 522,
  ExpandAllHot,
  CollapseAll = 525,
  CollapseAllHot,
  Collapsed = 3500,
  Expanded,
  Add,
  AddHot,
  Remove,
  RemoveHot,
  PageUp,
  PageDown,
  Chip,
  Keyboard,
  KeyboardHot,
};
