// Holds the five points of a fan curve to its rules while one of them is dragged: temperatures stay
// five degrees apart, and the duty never falls from left to right.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gui/arranger.h"
#include "gui/scale.h"
#include "gui/view.h"
#include "platform/protocols/fan_profiles.h"

// The graph spans 0 to 100 degrees Celsius, and 100 down to 0 per cent duty. In design pixels.
inline constexpr int32_t kFanGraphWidth = 495;
inline constexpr int32_t kFanGraphHeight = 246;

// In pixels of the screen. All three round to nearest.
inline int32_t TemperatureAt(int32_t x) {
  const int32_t width = ScaleX(kFanGraphWidth);
  return (200 * x + width) / (2 * width);
}
inline int32_t XOfTemperature(int32_t degrees) {
  return (degrees * ScaleX(kFanGraphWidth) + 50) / 100;
}
inline int32_t DutyAt(int32_t y) {
  const int32_t height = ScaleY(kFanGraphHeight);
  return (200 * (height - y) + height) / (2 * height);
}

class CFanCurveArranger final : public CArranger {
 public:
  static constexpr size_t kPoints = FAN_CURVE::kPoints;

  // `pointMoved` runs after the rules have been applied to a point.
  explicit CFanCurveArranger(Callback<CView&> pointMoved);

  void Arrange(CView& /*view*/) override {}
  // The first five children are the points, from left to right. They start hidden.
  void OnChildAdded(CView& view, CView& child) override;
  void OnChildEvent(CView& child, ViewEvent event) override;

  // Null for a point that is missing.
  CView* GetPoint(size_t index) const { return Points_[index].get(); }
  bool HasAllPoints() const;

  bool DragEnabled = true;

 private:
  void ApplyRules();
  void LimitTemperature(size_t index) const;
  void LimitDuty(size_t index) const;

  std::array<WeakRef<CView>, kPoints> Points_;
  CEventDelegate Moved_;
  Callback<CView&> PointMoved_;
};
