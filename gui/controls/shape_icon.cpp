#include "gui/controls/shape_icon.h"

#include "gui/shape_element.h"

bool CShapeIcon::Build() {
  constexpr int32_t kThickness = 2;
  const auto* shape = CControl::Build() ? CreateElement<CShapeElement>(InnerView_) : nullptr;
  if (!shape) return false;
  Shape_ = shape->GetView();
  Shape_->SetHeight(kThickness);
  return true;
}

void CShapeIcon::FinishProperties() {
  Shape_->SetForegroundColor(ColorOr(Looks.Text[Look::Normal], gfx::kWhite));
}

void CShapeIcon::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*Shape_);
}

void CShapeIcon::OnHeightChanged() {
  CControl::OnHeightChanged();
  Shape_->SetY(InnerView_->GetHeight() / 2);
}
