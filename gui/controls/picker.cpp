#include "gui/controls/picker.h"

#include <algorithm>
#include <utility>

#include "gui/controls/value_text.h"
#include "gui/scale.h"
#include "gui/text_element.h"
#include "gui/upcalls.h"
#include "platform/format.h"

namespace {

constexpr int32_t kInitialWidth = 300;

// The three properties that give one look of a kind of button its picture.
struct ButtonPicture {
  Look ForLook;
  Property File;
  Property Package;
  Property Image;
};
using ButtonPictures = std::array<ButtonPicture, 3>;

using enum Property;

constexpr ButtonPictures kUpPictures{{
    {Look::Normal, UpButtonFile, UpButtonPackage, UpButtonImage},
    {Look::Hover, UpButtonHoverFile, UpButtonHoverPackage, UpButtonHoverImage},
    {Look::Focused, UpButtonFocusedFile, UpButtonFocusedPackage, UpButtonFocusedImage},
}};
constexpr ButtonPictures kDownPictures{{
    {Look::Normal, DownButtonFile, DownButtonPackage, DownButtonImage},
    {Look::Hover, DownButtonHoverFile, DownButtonHoverPackage, DownButtonHoverImage},
    {Look::Focused, DownButtonFocusedFile, DownButtonFocusedPackage, DownButtonFocusedImage},
}};
constexpr ButtonPictures kSetPictures{{
    {Look::Normal, SetButtonFile, SetButtonPackage, SetButtonImage},
    {Look::Hover, SetButtonHoverFile, SetButtonHoverPackage, SetButtonHoverImage},
    {Look::Focused, SetButtonFocusedFile, SetButtonFocusedPackage, SetButtonFocusedImage},
}};
constexpr ButtonPictures kCancelPictures{{
    {Look::Normal, CancelButtonFile, CancelButtonPackage, CancelButtonImage},
    {Look::Hover, CancelButtonHoverFile, CancelButtonHoverPackage, CancelButtonHoverImage},
    {Look::Focused, CancelButtonFocusedFile, CancelButtonFocusedPackage, CancelButtonFocusedImage},
}};

constexpr const ButtonPictures* kPicturesOfButton[] = {
    &kUpPictures,   &kUpPictures,   &kUpPictures,  &kDownPictures,
    &kDownPictures, &kDownPictures, &kSetPictures, &kCancelPictures};

}  // namespace

template <size_t Index>
bool CPicker::OnButtonEvent(CPicker& picker, ControlEvent event, const ControlValue& /*value*/) {
  if (event == ControlEvent::Activate) picker.PressButton(Index);
  return true;
}

bool CPicker::Build() {
  if (!CControl::Build()) return false;
  ValueText_ = CreateText(InnerView_);
  Popup_ = CView::Create(InnerView_);
  if (!ValueText_ || !Popup_ || !BuildEditor()) return false;

  ValueText_->HorizontalAlign = Alignment::Center;
  ValueText_->GetView()->AutoHeight = true;
  ValueText_->GetView()->SetWidth(kInitialWidth);
  Popup_->SetVisible(false);
  Popup_->SetArranger(PopupArranger_);
  return true;
}

bool CPicker::BuildEditor() {
  constexpr OwnerHandler<CPicker> kHandlers[] = {
      OnButtonEvent<0>, OnButtonEvent<1>, OnButtonEvent<2>,          OnButtonEvent<3>,
      OnButtonEvent<4>, OnButtonEvent<5>, OnButtonEvent<kSetButton>, OnButtonEvent<kCancelButton>};
  for (size_t index = 0; index < Buttons_.size(); ++index) {
    if (index == kFirstDownButton)
      std::ranges::generate(FieldTexts_, [this] { return CreateText(Popup_); });
    CButton* const button = Buttons_[index] = CreateElement<CButton>(Popup_);
    if (!button) return false;
    button->SetEventHandler({this, kHandlers[index]});
  }
  return std::ranges::count(FieldTexts_, nullptr) == 0;
}

void CPicker::ApplyProperty(const PROPERTY_ITEM& item) {
  if (item.Id == Property::TextAlignment) ValueText_->HorizontalAlign = item.As<Alignment>();
  if (item.Id == Property::TextX) ValueText_->GetView()->SetX(item.Number());
  if (item.Id == Property::TextInset) ValueText_->RightInset = item.Number();
  if (item.Id == Property::FieldWidth) FieldWidth_ = item.Number();
  if (item.Id == Property::FieldHeight) FieldHeight_ = item.Number();
  for (size_t index = 0; index < Buttons_.size(); ++index) {
    for (const auto& [look, file, package, image] : *kPicturesOfButton[index]) {
      if (item.Id != file && item.Id != package && item.Id != image) continue;
      if (LookImage* picture = Buttons_[index]->Looks.EditImage(look)) {
        picture->Apply(item, file, package, image);
      }
    }
  }
}

void CPicker::FinishProperties() {
  ApplyFont(*ValueText_);
  ChangeBackground(*ValueText_->GetView(), Looks.Background[Look::Normal]);
  ShapeEditor();
  PopupArranger_.SetSpacing(Spacing_);
  OnWidthChanged();
  UpdateVisualState();
}

// The arrows are as large as the fields, and Set and Cancel share the width of all three.
void CPicker::ShapeEditor() {
  for (CTextElement* text : FieldTexts_) {
    ApplyFont(*text);
    text->HorizontalAlign = Alignment::Center;
    text->MultiLine = text->BreakAtWords = false;
    text->GetView()->SetSize(FieldWidth_, FieldHeight_);
    ChangeBackground(*text->GetView(), Looks.Background[Look::Normal]);
  }

  const int32_t wide =
      (static_cast<int32_t>(kFieldCount) * FieldWidth_ + ScaleX(Spacing_.SpacingX)) / 2;
  for (size_t index = 0; index < Buttons_.size(); ++index) {
    CButton& button = *Buttons_[index];
    button.GetView()->SetSize(index < kSetButton ? FieldWidth_ : wide, FieldHeight_);
    if (index >= kSetButton) {
      button.Looks.Text = Looks.Text;
      button.Looks.Background[Look::Normal] = Looks.Background[Look::Normal];
      ApplyFont(button.GetLabel());
      button.SetCaption(TranslateWord(index == kSetButton ? u"Set" : u"Cancel"));
      button.GetLabel().GetView()->SetHorizontalAlignment(Alignment::Center);
      button.GetLabel().GetView()->SetVerticalAlignment(Alignment::Center);
    }
    button.UpdateVisualState();
  }
}

CView* CPicker::GetChildHostView() const { return ValueText_->GetView(); }

void CPicker::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*ValueText_->GetView());
  // No wider than three fields, or the packing would not keep each between its arrows.
  const int32_t columns =
      static_cast<int32_t>(kFieldCount) * (FieldWidth_ + ScaleX(Spacing_.SpacingX));
  Popup_->SetWidth(std::min(InnerView_->GetWidth(), ScaleX(Spacing_.StartX) + columns));
}

void CPicker::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*ValueText_->GetView());
  FitHeightToInner(*Popup_);
}

void CPicker::SetValue(const ControlValue& value) {
  if (value) Value_ = value.Time();
  ValueText_->SetText(Value_ ? FormatSetupValueText(ControlValue::OfTime(*Value_), Kind_)
                             : WideString{});
  const CView& text = *ValueText_->GetView();
  if (text.AutoHeight && !PopupOpen_) GetView()->SetHeight(text.GetHeight());
  if (text.AutoWidth) GetView()->SetWidth(text.GetWidth());
}

void CPicker::SetState(WidgetState state) {
  if (state != WidgetState::Normal) Close();
  CResponsiveControl::SetState(state);
}

void CPicker::UpdateVisualState() {
  const gfx::Color normal = Looks.Text[Look::Normal];
  ChangeForeground(*ValueText_->GetView(), ColorOr(Looks.Text[CurrentLook()], normal));
}

bool CPicker::OnKey(KeyAction action) {
  if (PopupOpen_) return OnEditorKey(action);
  return action == KeyAction::Enter ? Open() : CControl::OnKey(action);
}

// The picker keeps the focus while it is open, and marks the current field itself.
bool CPicker::OnEditorKey(KeyAction action) {
  switch (action) {
    case KeyAction::Left:
    case KeyAction::Right:
      CurrentField_ =
          (CurrentField_ + (action == KeyAction::Right ? 1 : kFieldCount - 1)) % kFieldCount;
      ShowFields();
      return true;
    case KeyAction::Up:
    case KeyAction::Down:
      Step(CurrentField_, action == KeyAction::Up ? 1 : -1);
      return true;
    case KeyAction::Enter:
      Commit();
      return true;
    case KeyAction::Escape:
      Close();
      return true;
    default:
      return false;
  }
}

void CPicker::PressButton(size_t index) {
  if (index < kSetButton) return Step(index % kFieldCount, index < kFirstDownButton ? 1 : -1);
  if (index == kSetButton) return Commit();
  Report(ControlEvent::Activate);
  Close();
}

void CPicker::OnClick(const PointerEvent& /*event*/) {
  if (!PopupOpen_) Report(ControlEvent::CaptionClicked);
}

void CPicker::OnUpElsewhere(const PointerEvent& event) {
  const CView* hit = event.HitView;
  const bool inside = hit && (hit == GetView() || hit->IsDescendantOf(*GetView()));
  if (!inside) Close();
}

void CPicker::OnFocusLost() {
  Close();
  CResponsiveControl::OnFocusLost();
}

bool CPicker::Open() {
  if (!IsEnabled() || !Value_) return false;
  PopupOpen_ = true;
  FieldValues_ = ReadFields(*Value_);
  CurrentField_ = 0;
  ShowFields();
  ValueText_->GetView()->SetVisible(false);
  Popup_->SetVisible(true);
  ClosedHeight_ = GetView()->GetHeight();
  GetView()->SetHeight(PopupArranger_.GetExtent());
  RequestRefresh(RefreshRequest::Pause);
  return true;
}

void CPicker::Close() {
  if (!std::exchange(PopupOpen_, false)) return;
  Popup_->SetVisible(false);
  ValueText_->GetView()->SetVisible(true);
  GetView()->SetHeight(ClosedHeight_);
  RequestRefresh(RefreshRequest::Resume);
}

void CPicker::Commit() {
  EFI_TIME time = Value_.value_or(EFI_TIME{});
  WriteFields(FieldValues_, time);
  SetValue(ControlValue::OfTime(time));
  Report(ControlEvent::Activate, ControlValue::OfTime(time));
  Close();
}

void CPicker::RequestRefresh(RefreshRequest request) {
  Report(ControlEvent::Tick, ControlValue::OfNumber(static_cast<uint32_t>(request)));
}

// Wraps at both ends, also from a value that lies outside the range.
void CPicker::Step(size_t field, int32_t delta) {
  const FieldRule rule = RuleOf(field, FieldValues_);
  const int32_t stepped = FieldValues_[field] + delta;
  const bool inRange = stepped >= rule.First && stepped <= rule.Last;
  const int32_t wrapped = delta > 0 ? rule.First : rule.Last;
  FieldValues_[field] = inRange ? stepped : wrapped;
  ShowFields();
}

void CPicker::ShowFields() {
  const gfx::Color normal = Looks.Text[Look::Normal];
  for (size_t field = 0; field < kFieldCount; ++field) {
    CTextElement& text = *FieldTexts_[field];
    const bool current = field == CurrentField_;
    text.GetView()->SetBorderGlow(current);
    ChangeForeground(*text.GetView(),
                     current ? ColorOr(Looks.Text[Look::Focused], normal) : normal);
    text.SetText(Formatted(RuleOf(field, FieldValues_).Format, FieldValues_[field]));
  }
}
