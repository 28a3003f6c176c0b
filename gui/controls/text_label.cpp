#include "gui/controls/text_label.h"

#include "gui/controls/value_text.h"
#include "gui/text_element.h"

bool CTextLabel::Build() {
  if (!CControl::Build()) return false;
  Text_ = CreateText(InnerView_);
  if (!Text_) return false;
  Text_->VerticalAlign = Alignment::Start;
  Text_->GetView()->AutoHeight = true;
  Text_->GetView()->SetWidth(kDefaultTextWidth);
  return true;
}

CView* CTextLabel::GetChildHostView() const { return Text_->GetView(); }

void CTextLabel::ApplyProperty(const PROPERTY_ITEM& item) {
  if (item.Id == Property::TextAlignment) Text_->HorizontalAlign = item.As<Alignment>();
  if (item.Id == Property::VerticalTextAlignment) Text_->VerticalAlign = item.As<Alignment>();
  if (item.Id == Property::FixedHeight) FixedHeight_ = item.Number();
}

void CTextLabel::FinishProperties() {
  const CView& view = *GetView();
  CView& text = *Text_->GetView();
  ApplyFont(*Text_);
  ChangeBackground(text, Looks.Background[Look::Normal]);
  Looks.Background[Look::Normal] = view.GetBackgroundColor();
  text.AutoHeight = view.AutoHeight;
  text.AutoWidth = view.AutoWidth;
  if (!text.AutoHeight) FixedHeight_ = view.GetHeight();
}

void CTextLabel::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*Text_->GetView());
}

void CTextLabel::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*Text_->GetView());
}

void CTextLabel::SetValue(const ControlValue& value) {
  if (value) SetText(FormatSetupValueText(value, Kind_));
}

void CTextLabel::SetText(std::u16string_view text) {
  CView& view = *GetView();
  const CView& textView = *Text_->GetView();
  if (!textView.AutoHeight && !text.empty() && FixedHeight_ != 0) view.SetHeight(FixedHeight_);
  Text_->SetText(text);

  if (textView.AutoHeight) {
    const int32_t height = textView.GetHeight();
    const int32_t needed = FixedHeight_ < height ? height + 2 * InnerInsetY_ : FixedHeight_;
    view.SetHeight(text.empty() ? 0 : needed);
  }
  if (textView.AutoWidth) view.SetWidth(text.empty() ? 0 : textView.GetWidth() + 2 * InnerInsetX_);
}

void CTextLabel::UpdateVisualState() { ShowLookColors(CurrentLook(), *Text_); }

void CTextLabel::OnClick(const PointerEvent& /*event*/) {
  if (!IsEnabled()) return;
  UpdateVisualState();
  Report(ControlEvent::CaptionClicked);
}
