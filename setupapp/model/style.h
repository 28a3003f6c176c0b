// A kind of widget as the pages use it: its class, and the properties that all of the kind share.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "gui/controls/layout_type.h"
#include "gui/controls/property.h"

// Positions and sizes are in design pixels. Styles are constants.
struct WidgetStyle {
  LayoutType Type = LayoutType::None;
  std::initializer_list<PROPERTY_ITEM> Properties = {};
  const WidgetStyle* Base = nullptr;  // supplies the properties that this one does not give
};

// A rectangle of the 1024 x 768 design, in the parent's coordinates.
struct DesignRect {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};
