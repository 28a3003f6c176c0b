#include "gui/controls/image_toggle.h"

bool CImageToggle::Build() {
  if (!CControl::Build()) return false;
  FrontImage_ = CView::Create(InnerView_);
  return FrontImage_ != nullptr;
}

void CImageToggle::FinishProperties() {
  GetView()->SetShowImage(false);
  Looks.Image(Look::Normal).ShowOn(*FrontImage_);
}

void CImageToggle::UpdateVisualState() {
  FrontImage_->SetAlpha(IsEnabled() ? gfx::kOpaque : kDisabledImageAlpha);
  if (IsEnabled() && !Hovered_) Looks.Image(Look::Normal).ShowOn(*FrontImage_);
}

void CImageToggle::OnClick(const PointerEvent& /*event*/) {
  if (IsEnabled() && GetId()) Report(ControlEvent::Activate);
}

void CImageToggle::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*FrontImage_);
}

void CImageToggle::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*FrontImage_);
}
