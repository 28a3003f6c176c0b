#include "gui/controls/progress_bar.h"

#include <algorithm>

namespace {

constexpr gfx::Color kBarColor = 0xFFF08040;
constexpr int32_t kBorder = 1;
constexpr uint32_t kAllDone = 100;

}  // namespace

bool CProgressBar::Build() {
  if (!CControl::Build()) return false;
  Bar_ = CView::Create(InnerView_);
  if (!Bar_) return false;
  Bar_->SetPosition(kBorder, kBorder);
  GetView()->SetBackgroundColor(gfx::kWhite);
  return true;
}

void CProgressBar::ApplyProperty(const PROPERTY_ITEM& item) {
  if (item.Id == Property::BarColor) BarColor_ = item.Color();
}

void CProgressBar::FinishProperties() { ChangeBackground(*Bar_, Looks.Background[Look::Normal]); }

void CProgressBar::OnWidthChanged() {
  CControl::OnWidthChanged();
  Bar_->SetWidth(InnerView_->GetWidth() - kBorder);
}

void CProgressBar::OnHeightChanged() {
  CControl::OnHeightChanged();
  Bar_->SetHeight(InnerView_->GetHeight() - 2 * kBorder);
}

void CProgressBar::SetValue(const ControlValue& value) {
  if (value) SetProgress(static_cast<uint32_t>(value.Number()), kAllDone);
}

void CProgressBar::SetProgress(uint32_t done, uint32_t total) {
  if (total == 0) total = kAllDone;
  const auto percent = static_cast<int64_t>(uint64_t{std::min(done, total)} * kAllDone / total);
  Bar_->SetWidth(static_cast<int32_t>((GetView()->GetWidth() - 2 * kBorder) * percent / kAllDone));
  ChangeBackground(*Bar_, ColorOr(BarColor_, kBarColor));
}

void CProgressBar::SetState(WidgetState state) {
  CControl::SetState(state);
  if (state == WidgetState::Disabled) ChangeBackground(*Bar_, Looks.Background[Look::Disabled]);
}
