/*
 * Shows a fan curve and, in manual mode, lets the user drag its inner points. The point views
 * themselves hold the curve being edited, while Profile.Manual keeps the saved one; SavePoints and
 * RestorePoints copy between them. A moved point first passes through the arranger's rules, then
 * reaches OnPointMoved, which repaints and updates the tooltip. The release arrives in
 * OnPointerUp, which marks the curve as modified and reports it.
 */
#include "gui/controls/fan_curve_container.h"

#include "gui/root_element.h"
#include "gui/upcalls.h"
#include "platform/format.h"

namespace {

constexpr gfx::Color kSavedCurveColor = 0xFFCCCCCC;
constexpr gfx::Color kLiveCurveColor = 0xFFFF0000;

constexpr int32_t kTooltipWidth = 140;

}  // namespace

CFanCurveContainer::CFanCurveContainer()
    : Arranger_(Callback<CView&>::To<&CFanCurveContainer::OnPointMoved>(this)) {}

// If the container goes away during a drag, the release that would hide the tooltip may never
// reach it.
CFanCurveContainer::~CFanCurveContainer() {
  if (ShowsTooltip_) HideTooltip();
}

bool CFanCurveContainer::Build() {
  if (!CControl::Build()) return false;
  HostView_ = CView::Create(InnerView_);
  if (!HostView_) return false;
  HostView_->SetArranger(Arranger_);
  return true;
}

void CFanCurveContainer::ApplyProperty(const PROPERTY_ITEM& item) {
  Plot_.Apply(item);
  if (item.Id == Property::CurveColor) CurveColor_ = item.Color();
  if (const auto* profile = item.Record<FAN_PROFILE>();
      profile && item.Id == Property::FanProfile) {
    // StopBelowFirst and Type are working copies that SavePoints writes back. Loading a profile
    // does not move the point views; SetPoints does that.
    Profile = *profile;
    StopBelowFirst = Profile.FanOff;
    Type = Profile.Type;
  }
  GetView()->Invalidate();
}

void CFanCurveContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*HostView_);
}

void CFanCurveContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*HostView_);
}

void CFanCurveContainer::SetMode(FanMode mode) {
  Mode_ = mode;
  Arranger_.DragEnabled = mode == FanMode::Manual;
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) {
    const bool inner = i != 0 && i != FAN_CURVE::kPoints - 1;
    // The outer points stay hidden in every mode, and the arranger's LimitDuty then takes them as
    // floor and ceiling for the others.
    if (CView* point = Arranger_.GetPoint(i)) point->SetVisible(inner && mode == FanMode::Manual);
  }
  GetView()->Invalidate();
}

FAN_CURVE CFanCurveContainer::GetPoints() const {
  // Starting from the saved curve gives a missing point its saved coordinates.
  FAN_CURVE curve = Profile.Manual;
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) {
    if (const CView* point = Arranger_.GetPoint(i)) {
      curve.X[i] = point->GetX();
      curve.Y[i] = point->GetY();
    }
  }
  return curve;
}

void CFanCurveContainer::SetPoints(const FAN_CURVE& curve) {
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) {
    if (CView* point = Arranger_.GetPoint(i)) point->SetPosition(curve.X[i], curve.Y[i]);
  }
  GetView()->Invalidate();
}

void CFanCurveContainer::SavePoints() {
  Profile.Manual = GetPoints();
  Profile.FanOff = StopBelowFirst;
  Profile.Type = Type;
  if (Mode_ == FanMode::Manual) Modified = false;
  GetView()->Invalidate();
}

void CFanCurveContainer::RestorePoints() {
  if (Mode_ != FanMode::Manual) return;
  SetPoints(Profile.Manual);
  SavePoints();
}

void CFanCurveContainer::OnPointMoved(CView& point) {
  GetView()->Invalidate();
  const CControl* const handle = CControl::Of(&point);
  const CDragTracker* const drag = handle ? handle->GetDragState() : nullptr;
  // The tooltip is for a point that the pointer is dragging, not for one that code has placed.
  if (!drag || !drag->IsActive()) return;
  ShowsTooltip_ = true;
  // With a graph of 495 by 246 pixels on the screen, a point at x 99 and y 123 reads 20 degrees
  // and 50 per cent.
  const WideString temperature =
      Formatted(TranslateWord(u"Temperature: %d\u00B0C").view(), TemperatureAt(point.GetX()));
  const WideString duty =
      Formatted(TranslateWord(u"Fan Power Duty: %d%%").view(), DutyAt(point.GetY()));
  ShowTooltip(Formatted(u"%s\n%s", temperature, duty), kTooltipWidth);
}

void CFanCurveContainer::OnPointerUp(const PointerEvent& /*event*/) {
  ShowsTooltip_ = false;
  HideTooltip();
  Modified = true;
  if (GetId()) Report(ControlEvent::Activate);
}

void CFanCurveContainer::Paint(gfx::Canvas& canvas) {
  CControl::Paint(canvas);
  if (!Arranger_.HasAllPoints()) return;
  if (Mode_ == FanMode::Manual) {
    // The saved curve goes first, so that the live one covers it wherever the two agree.
    PaintManualCurve(canvas, Profile.Manual, kSavedCurveColor);
    PaintManualCurve(canvas, GetPoints(), ColorOr(CurveColor_, kLiveCurveColor));
  } else if (const FAN_CURVE* curve = Profile.CurveOf(Mode_)) {
    Plot_.Draw(canvas, *GetView(), *curve, ColorOr(CurveColor_, FanPlot::kCurveColor));
  }
}

void CFanCurveContainer::PaintManualCurve(gfx::Canvas& canvas, FAN_CURVE curve,
                                          gfx::Color color) const {
  // The first point is only the floor for the others, and no part of the line.
  curve.X[0] = curve.X[1];
  curve.Y[0] = curve.Y[1];
  // X[0] equals X[1] by now, so the last argument is the x of the first draggable point, or 0
  // without StopBelowFirst.
  Plot_.Draw(canvas, *GetView(), curve, color, StopBelowFirst ? curve.X[0] : 0);
}
