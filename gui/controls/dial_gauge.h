// A round gauge: a scale from 0 to 900 over an arc, a needle, and the value as text.
#pragma once

#include <cstdint>

#include "gui/controls/control.h"

class CDialGauge final : public CControl {
 public:
  void SetValue(const ControlValue& value) override;
  const CView& GetNeedle() const { return *Needle_; }

  bool HasPaint() const override { return true; }
  void Paint(gfx::Canvas& canvas) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void PaintTick(gfx::Canvas& canvas, int32_t degreesIntoArc) const;

  CView* Needle_ = nullptr;
  CView* NeedleOverlay_ = nullptr;
  CTextElement* ValueText_ = nullptr;
  // Degrees, clockwise from three o'clock.
  int32_t StartAngle_ = 0;
  int32_t EndAngle_ = 0;
};
