#include "gui/controls/button.h"

#include "gui/text_element.h"

namespace {

constexpr int32_t kBarHeight = 2;

}  // namespace

void CButton::ApplyProperty(const PROPERTY_ITEM& item) {
  CCaptionedControl::ApplyProperty(item);
  CView& label = *GetLabel().GetView();
  switch (item.Id) {
    case Property::ActivateOnFocus:
      ActivateOnFocus_ = item.Flag();
      return;
    case Property::ActivateOnPress:
      ActivateOnPress_ = item.Flag();
      return;
    case Property::ReportWhenInactive:
      ReportWhenInactive_ = item.Flag();
      return;
    case Property::BarColor:
      BarColor_ = item.Color();
      return;
    case Property::ReportHover:
      ReportHover_ = item.Flag();
      return;
    case Property::LabelBackground:
      LabelBackground_ = item.Color();
      return;
    case Property::AutoHeight:
      label.AutoSize = false;
      TextView().AutoHeight = true;
      return;
    case Property::LabelAutoHeight:
      label.AutoSize = false;
      label.AutoHeight = true;
      return;
    default:
      return;
  }
}

void CButton::Paint(gfx::Canvas& canvas) {
  CControl::Paint(canvas);
  if (!ShowsBar()) return;
  const CView& view = *GetView();
  const gfx::IntRect bar{0, view.GetHeight() - kBarHeight, view.GetWidth(), view.GetHeight()};
  canvas.DrawRect(gfx::ToRect(bar), {.Color = BarColor_});
}

void CButton::UpdateSelected() {
  if (BarColor_ != 0) GetView()->Invalidate();
  CCaptionedControl::UpdateSelected();
}

void CButton::Activate() {
  ReportHoverEnd();
  if (IsBound() || (ReportWhenInactive_ && GetId())) Report(ControlEvent::Activate);
  UpdateVisualState();
}

void CButton::OnPointerDown(const PointerEvent& event) {
  CCaptionedControl::OnPointerDown(event);
  if (ActivateOnPress_ && IsEnabled()) Activate();
}

void CButton::OnClick(const PointerEvent& /*event*/) {
  if (IsEnabled() && !ActivateOnFocus_ && !ActivateOnPress_) Activate();
}

void CButton::OnFocusGained() {
  CResponsiveControl::OnFocusGained();
  if (!ActivateOnFocus_) return ReportIfBound(ControlEvent::FocusGained, ControlValue::OfNumber(1));
  if (IsEnabled()) Activate();
}

void CButton::OnFocusLost() {
  Hovered_ = false;
  CResponsiveControl::OnFocusLost();
  ReportHoverEnd();
  ReportIfBound(ControlEvent::FocusLost, ControlValue::OfNumber(0));
}

void CButton::OnHoverBegan(const PointerEvent& event) {
  CCaptionedControl::OnHoverBegan(event);
  if (ReportHover_) ReportIfBound(ControlEvent::PointerOver, ControlValue::OfNumber(0));
}

void CButton::OnHoverEnded(const PointerEvent& event) {
  CCaptionedControl::OnHoverEnded(event);
  ReportHoverEnd();
}

void CButton::ReportHoverEnd() {
  if (ReportHover_) ReportIfBound(ControlEvent::PointerLeave, ControlValue::OfNumber(1));
}
