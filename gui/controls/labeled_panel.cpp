#include "gui/controls/labeled_panel.h"

#include "gui/scale.h"
#include "gui/text_element.h"

namespace {

constexpr int32_t kDefaultLabelSize = 9;
constexpr int32_t kCenteringBias = 3;
constexpr int32_t kUnsetCoordinate = -1;

}  // namespace

bool CLabeledPanel::Build() {
  if (!CPanel::Build()) return false;
  Label_ = CreateElement<CTextElement>(ImageView_);
  return Label_ != nullptr;
}

void CLabeledPanel::ApplyProperty(const PROPERTY_ITEM& item) {
  if (item.Id == Property::LabelX) LabelX_ = item.Number();
  if (item.Id == Property::LabelY) LabelY_ = item.Number();
}

void CLabeledPanel::FinishProperties() {
  CPanel::FinishProperties();
  CView& label = *Label_->GetView();
  ChangeBackground(label, Looks.Background[Look::Normal]);
  Label_->TextSize = FontSize != 0 ? FontSize : ScaleY(kDefaultLabelSize);
  label.AutoSize = true;
  label.SetForegroundColor(gfx::kWhite);
}

void CLabeledPanel::SetValue(const ControlValue& value) {
  if (value.Text().empty()) return;
  Label_->SetText(value.Text());
  CView& label = *Label_->GetView();
  if (LabelX_ || LabelY_) {
    return label.SetPosition(LabelX_.value_or(kUnsetCoordinate),
                             LabelY_.value_or(kUnsetCoordinate));
  }
  label.SetPosition((InnerView_->GetWidth() - kCenteringBias) / 2 - label.GetWidth() / 2,
                    InnerView_->GetHeight() / 2 - label.GetHeight() / 2);
}
