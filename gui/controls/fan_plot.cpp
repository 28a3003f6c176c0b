#include "gui/controls/fan_plot.h"

#include <array>

void FanPlot::Apply(const PROPERTY_ITEM& item) {
  if (item.Id == Property::GraphLeft) GraphLeft = item.Number();
  if (item.Id == Property::GraphTop) GraphTop = item.Number();
}

void FanPlot::Draw(gfx::Canvas& canvas, const CView& view, const FAN_CURVE& curve, gfx::Color color,
                   int32_t riseX) const {
  constexpr size_t kCornersAroundCurve = 4;
  std::array<gfx::Point, FAN_CURVE::kPoints + kCornersAroundCurve> corners;
  size_t count = 0;
  const auto add = [&](int32_t x, int32_t y) {
    corners[count++] = {static_cast<float>(x) + static_cast<float>(GraphLeft),
                        static_cast<float>(y) + static_cast<float>(GraphTop)};
  };

  const int32_t bottom = view.GetHeight() - 2 * GraphTop;
  add(0, bottom);
  add(riseX, bottom);
  add(riseX, curve.Y.front());
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) add(curve.X[i], curve.Y[i]);
  add(view.GetWidth() - 2 * GraphLeft, curve.Y.back());
  canvas.DrawPolyline(corners, {.Color = color, .StrokeWidth = StrokeWidth});
}
