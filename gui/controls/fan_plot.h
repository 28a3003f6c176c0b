// Draws a fan's curve, for the small graph of the start page and the large one of the fan page.
#pragma once

#include <cstdint>

#include "gui/controls/look.h"
#include "gui/view.h"
#include "platform/protocols/fan_profiles.h"

struct FanPlot {
  static constexpr gfx::Color kCurveColor = 0xFFF2B700;

  // Takes the item if it is one of the two offsets.
  void Apply(const PROPERTY_ITEM& item);

  // Rises from the bottom at `riseX` to the first point's height, runs through the points, and goes
  // on level to the right edge. The curve is in pixels from the graph's corner.
  void Draw(gfx::Canvas& canvas, const CView& view, const FAN_CURVE& curve, gfx::Color color,
            int32_t riseX = 0) const;

  int32_t GraphLeft = 0;  // the margins around the graph
  int32_t GraphTop = 0;
  float StrokeWidth = 0;  // 0 is a hairline
};
