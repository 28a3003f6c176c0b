// Draws the selected curve of a fan profile, or a filled graph of samples.
#pragma once

#include <cstdint>

#include "gui/controls/control.h"
#include "gui/controls/fan_plot.h"
#include "platform/vector.h"

// The record of Property::GraphDisplay.
struct GraphDisplay {
  bool ProfileMode = false;  // the fan curve, not the samples
  uint16_t FullScale = 0;    // the sample that reaches the top edge
};

class CLineGraph final : public CControl {
 public:
  bool HasPaint() const override { return true; }
  void Paint(gfx::Canvas& canvas) override;

  // After changing any of these, invalidate the view.
  Vector<uint16_t> Samples;  // spread over the width; at first one for each pixel
  FAN_PROFILE Profile{};     // with its curves in pixels of the graph
  GraphDisplay Display;

 private:
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override { GetView()->SetShowImage(true); }

  void PaintProfile(gfx::Canvas& canvas) const;
  void PaintSamples(gfx::Canvas& canvas) const;

  FanPlot Plot_;               // a hairline, as are the samples
  gfx::Color CurveColor_ = 0;  // of the profile's curve; the samples keep their own
};
