#include "gui/controls/captioned_control.h"

#include "gui/controls/value_text.h"
#include "gui/text_element.h"

namespace {

constexpr int32_t kEdgeMargin = 2;
constexpr int32_t kIconGap = 5;  // the second part starts this far past the first one's width
constexpr int32_t kAutoSizeSlack = 9;
constexpr int32_t kAutoHeightSlack = 4;

// The background of a control that is selected but not focused is this faint.
constexpr uint8_t kSelectedAlpha = 0x14;

}  // namespace

bool CCaptionedControl::Build() {
  if (!CControl::Build()) return false;
  TextView_ = CView::Create(InnerView_);
  Label_ = CreateText(TextView_);
  if (!Label_) return false;
  Label_->GetView()->AutoSize = Label_->GetView()->AutoHeight = true;
  GetView()->Interactive = true;
  return true;
}

void CCaptionedControl::ApplyProperty(const PROPERTY_ITEM& item) {
  CView& label = *Label_->GetView();
  switch (item.Id) {
    case Property::TextAlignment:
      return label.SetHorizontalAlignment(item.As<Alignment>());
    case Property::VerticalTextAlignment:
      return label.SetVerticalAlignment(item.As<Alignment>());
    case Property::TextX:
      return label.SetX(item.Number());
    case Property::IconSize:
      if (CView* icon = MakeIconView()) icon->SetSize(item.Number(), item.Number());
      return;
    case Property::NominalWidth:
      NominalWidth_ = item.Number();
      return GetView()->SetWidth(NominalWidth_);
    case Property::IconLayout:
      Layout_ = item.As<IconLayout>();
      if (Layout_ != IconLayout::TextOnly) MakeIconView();
      return;
    case Property::AutoSize:
      label.AutoSize = item.Flag();
      return;
    case Property::TextAreaAutoSize:
      TextView_->AutoSize = item.Flag();
      return;
    case Property::TextInset:
      Inset_ = item.Number();
      return;
    case Property::LabelBackgroundFocused:
      LabelBackgroundFocused_ = item.Color();
      return;
    default:
      return;
  }
}

void CCaptionedControl::FinishProperties() {
  const CView& view = *GetView();
  CView& label = *Label_->GetView();
  ApplyFont(*Label_);
  Looks.Background[Look::Normal] = view.GetBackgroundColor();
  LabelBackground_ = ColorOr(LabelBackground_, label.GetBackgroundColor());
  label.SetSize(view.GetWidth() - label.GetX(), view.GetHeight());
}

void CCaptionedControl::OnWidthChanged() {
  CControl::OnWidthChanged();
  TextView_->SetWidth(InnerView_->GetWidth());
}

void CCaptionedControl::OnHeightChanged() {
  CControl::OnHeightChanged();
  TextView_->SetHeight(InnerView_->GetHeight());
}

void CCaptionedControl::SetValue(const ControlValue& value) {
  if (value) SetCaption(FormatSetupValueText(value, Kind_));
}

void CCaptionedControl::SetCaption(std::u16string_view text) {
  switch (Layout_) {
    case IconLayout::IconThenText:
    case IconLayout::TextThenIcon:
      return ShowTextBesideIcon(text);
    case IconLayout::IconAboveText:
      return ShowTextBelowIcon(text);
    default:
      return ShowTextAlone(text);
  }
}

// Most controls show only a text, so the icon's view is made when one is asked for, below the text.
CView* CCaptionedControl::MakeIconView() {
  if (IconView_) return IconView_;
  IconView_ = CView::Create(InnerView_);
  if (IconView_) InnerView_->MoveChildToStart(*IconView_);
  return IconView_;
}

bool CCaptionedControl::HasIcon() const { return IconView_ && Looks.HasIcon(); }

void CCaptionedControl::ShowTextAlone(std::u16string_view text) {
  CView& view = *GetView();
  CView& label = *Label_->GetView();
  if (TextView_->AutoSize) {
    label.SetWidth(NominalWidth_);
    Label_->SetText(text);
    return view.SetWidth(label.GetWidth());
  }
  Label_->SetText(text);
  if (view.AutoHeight && label.GetHeight() > view.GetHeight()) {
    view.SetHeight(label.GetHeight() + kAutoHeightSlack);
  }
}

void CCaptionedControl::ShowTextBesideIcon(std::u16string_view text) {
  CView& view = *GetView();
  CView& label = *Label_->GetView();
  const int32_t iconWidth = IconView_ ? IconView_->GetWidth() : 0;
  if (!TextView_->AutoSize) TextView_->SetWidth(view.GetWidth() - kIconGap - iconWidth);
  label.SetWidth(TextView_->AutoSize ? NominalWidth_ : TextView_->GetWidth());
  Label_->SetText(text);
  if (!HasIcon()) return view.SetWidth(label.GetWidth());

  if (TextView_->AutoSize)
    view.SetWidth(iconWidth + label.GetWidth() + kAutoSizeSlack + 2 * Inset_);
  TextView_->SetWidth(label.GetWidth());
  CView& first = Layout_ == IconLayout::IconThenText ? *IconView_ : *TextView_;
  CView& second = Layout_ == IconLayout::IconThenText ? *TextView_ : *IconView_;
  first.SetX(Inset_ + kEdgeMargin);
  second.SetX(Inset_ + first.GetWidth() + kIconGap);

  label.SetY(view.GetHeight() / 2 - label.GetHeight() / 2);
  if (IconView_->GetHeight() < view.GetHeight()) {
    IconView_->SetY(view.GetHeight() / 2 - IconView_->GetHeight() / 2);
  }
}

void CCaptionedControl::ShowTextBelowIcon(std::u16string_view text) {
  CView& label = *Label_->GetView();
  label.SetWidth(NominalWidth_);
  Label_->SetText(text);
  if (!HasIcon()) return;

  GetView()->SetSize(NominalWidth_, IconView_->GetHeight() + label.GetHeight());
  IconView_->SetPosition(NominalWidth_ / 2 - IconView_->GetWidth() / 2, 0);
  TextView_->SetPosition(0, IconView_->GetHeight());
  TextView_->SetSize(NominalWidth_, label.GetHeight());
  label.SetPosition(NominalWidth_ / 2 - label.GetWidth() / 2, 0);
}

void CCaptionedControl::UpdateVisualState() {
  CControl::UpdateVisualState();
  Look look = InactiveLook ? Look::Disabled : CurrentLook();
  const bool onlySelected = look == Look::Normal && Selected_;
  if (onlySelected) look = Look::Focused;

  ShowBackdrop(look, onlySelected);
  CView& label = *Label_->GetView();
  ChangeForeground(label, onlySelected ? Looks.SelectedText : Looks.Text[look]);
  const bool focusedLook = look == Look::Focused || look == Look::HoverFocused;
  const gfx::Color labelBackground = focusedLook ? LabelBackgroundFocused_ : LabelBackground_;
  if (look != Look::Disabled && labelBackground != label.GetBackgroundColor()) {
    label.SetBackgroundColor(labelBackground);
  }
  if (Layout_ != IconLayout::TextOnly && IconView_) Looks.Icon(look).ShowOn(*IconView_);
}

void CCaptionedControl::ShowBackdrop(Look look, bool onlySelected) {
  CView& view = *GetView();
  const gfx::Color background = Looks.Background[look];
  Looks.Image(look).ShowOn(*TextView_);
  if (look == Look::Normal) {
    if (!Looks.Image(look)) TextView_->SetShowImage(false);
    if (background != view.GetBackgroundColor()) view.SetBackgroundColor(background);
  } else if (!Looks.Image(look) && background != 0) {
    ChangeBackground(view, onlySelected ? gfx::WithAlpha(background, kSelectedAlpha) : background);
  }
}

void CCaptionedControl::UpdateSelected() {
  CControl::UpdateSelected();
  UpdateVisualState();
}

void CCaptionedControl::OnHoverBegan(const PointerEvent& event) { CElement::OnPointerOver(event); }

void CCaptionedControl::OnHoverEnded(const PointerEvent& event) { CElement::OnPointerLeave(event); }
