#include "gui/controls/picture_control.h"

bool CPictureControl::Build() {
  if (!CControl::Build()) return false;
  ImageView_ = CView::Create(InnerView_);
  OverlayView_ = CView::Create(InnerView_);
  return ImageView_ && OverlayView_;
}

void CPictureControl::FinishProperties() {
  ChangeBackground(*ImageView_, Looks.Background[Look::Normal]);
}

void CPictureControl::OnWidthChanged() {
  CControl::OnWidthChanged();
  ImageView_->SetWidth(InnerView_->GetWidth());
  OverlayView_->SetWidth(InnerView_->GetWidth());
}

void CPictureControl::OnHeightChanged() {
  CControl::OnHeightChanged();
  ImageView_->SetHeight(InnerView_->GetHeight());
  OverlayView_->SetHeight(InnerView_->GetHeight());
}
