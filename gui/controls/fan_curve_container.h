// The editable graph of the fan page. Its five children are the points of the manual curve.
#pragma once

#include "gui/controls/control.h"
#include "gui/controls/fan_curve_arranger.h"
#include "gui/controls/fan_plot.h"

// Reports Activate at every release over it.
class CFanCurveContainer final : public CControl {
 public:
  CFanCurveContainer();
  // A page may be rebuilt in the middle of a drag, and then no release comes.
  ~CFanCurveContainer() override;

  // Only the manual mode shows points, the three inner ones, and lets them be dragged.
  void SetMode(FanMode mode);
  FanMode GetMode() const { return Mode_; }

  // In pixels of the graph. For a point that is missing, GetPoints gives the saved position.
  FAN_CURVE GetPoints() const;
  void SetPoints(const FAN_CURVE& curve);
  // Makes the points, StopBelowFirst and Type those of `Profile`.
  void SavePoints();
  // In the manual mode, moves the points back to the manual curve of `Profile`.
  void RestorePoints();

  CView* GetChildHostView() const override { return HostView_; }
  bool HasPaint() const override { return true; }
  void Paint(gfx::Canvas& canvas) override;
  void OnPointerUp(const PointerEvent& event) override;
  bool OnKey(KeyAction /*action*/) override { return false; }
  void OnNotify(Notification code) override { GetView()->PostNotifyUp(code); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  // After changing any of these, invalidate the view.
  FAN_PROFILE Profile{};        // with its curves in pixels of the graph
  bool StopBelowFirst = false;  // the fan is off below the first inner point
  FanType Type{};
  bool Modified = false;  // a point was let go since the points were saved

 private:
  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;

  void OnPointMoved(CView& point);
  void PaintManualCurve(gfx::Canvas& canvas, FAN_CURVE curve, gfx::Color color) const;

  CView* HostView_ = nullptr;
  CFanCurveArranger Arranger_;
  FanPlot Plot_{.StrokeWidth = 2};
  gfx::Color CurveColor_ = 0;  // in place of the colours of the presets and the live curve
  FanMode Mode_ = FanMode::Manual;
  bool ShowsTooltip_ = false;
};
