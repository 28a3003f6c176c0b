#include "gui/controls/two_position_switch.h"

#include "gui/scale.h"
#include "gui/text_element.h"
#include "gui/upcalls.h"

namespace {

constexpr int32_t kLegendSize = 14;
constexpr gfx::Color kLegendColor = 0xFFF2B700;

// The properties of a look's "on" picture; those of its "off" picture follow each directly.
struct PictureProperties {
  Look Of;
  Property File, Package, Image;
};

constexpr PictureProperties kPictureProperties[] = {
    {Look::Normal, Property::OnFile, Property::OnPackage, Property::OnImage},
    {Look::Disabled, Property::DisabledOnFile, Property::DisabledOnPackage,
     Property::DisabledOnImage},
    {Look::Hover, Property::HoverOnFile, Property::HoverOnPackage, Property::HoverOnImage},
    {Look::Focused, Property::FocusedOnFile, Property::FocusedOnPackage, Property::FocusedOnImage},
    {Look::HoverFocused, Property::HoverFocusedOnFile, Property::HoverFocusedOnPackage,
     Property::HoverFocusedOnImage},
};

constexpr Property OffTwin(Property on) {
  return static_cast<Property>(static_cast<uint32_t>(on) + 1);
}

}  // namespace

bool CTwoPositionSwitch::Build() {
  if (!CControl::Build()) return false;
  Knob_ = CView::Create(InnerView_);
  LeftLegend_ = CreateElement<CTextElement>(Knob_);
  RightLegend_ = CreateElement<CTextElement>(Knob_);
  if (!LeftLegend_ || !RightLegend_) return false;
  for (CTextElement* legend : {LeftLegend_, RightLegend_}) {
    legend->TextSize = ScaleY(kLegendSize);
    legend->GetView()->AutoSize = true;
    legend->GetView()->SetForegroundColor(kLegendColor);
  }
  return true;
}

void CTwoPositionSwitch::ApplyProperty(const PROPERTY_ITEM& item) {
  if (item.Id == Property::SwitchLegends) Legends_ = item.As<SwitchLegends>();
  for (const auto& [look, file, package, image] : kPictureProperties) {
    OnImages_[look].Apply(item, file, package, image);
    OffImages_[look].Apply(item, OffTwin(file), OffTwin(package), OffTwin(image));
  }
}

void CTwoPositionSwitch::FinishProperties() {
  ShowLegends(u"On", u"Off");
  UpdateVisualState();
}

void CTwoPositionSwitch::SetValue(const ControlValue& value) {
  if (!value) return;
  On_ = static_cast<uint8_t>(value.Number()) != 0;
  ShowLegends(u"ON", u"OFF");
}

// The wording that the legends get first is the one that stays.
void CTwoPositionSwitch::ShowLegends(std::u16string_view on, std::u16string_view off) {
  const bool shown = Legends_ != SwitchLegends::None;
  LeftLegend_->GetView()->SetVisible(shown);
  RightLegend_->GetView()->SetVisible(shown);
  if (!shown) return;
  if (OnWord_.empty()) {
    OnWord_ = Legends_ == SwitchLegends::OnOff ? on : u"PWM";
    OffWord_ = Legends_ == SwitchLegends::OnOff ? off : u"DC";
  }
  LeftLegend_->SetText(TranslateWord(OnWord_));
  RightLegend_->SetText(TranslateWord(OffWord_));
  PlaceLegends();
}

void CTwoPositionSwitch::PlaceLegends() {
  const auto center = [this](CView& legend, int32_t x) {
    legend.SetPosition(x - legend.GetWidth() / 2, Knob_->GetHeight() / 2 - legend.GetHeight() / 2);
  };
  center(*LeftLegend_->GetView(), Knob_->GetWidth() / 4);
  center(*RightLegend_->GetView(), 3 * Knob_->GetWidth() / 4);
}

void CTwoPositionSwitch::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*Knob_);
  PlaceLegends();
}

void CTwoPositionSwitch::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*Knob_);
  PlaceLegends();
}

// A look without a picture borrows a plainer look's, so that the position shown is always true.
void CTwoPositionSwitch::UpdateVisualState() {
  const Look look = InactiveLook ? Look::Disabled : CurrentLook();
  const PerLook<LookImage>& pictures = On_ ? OnImages_ : OffImages_;
  const Look plainer = look == Look::HoverFocused ? Look::Focused : Look::Normal;
  for (const LookImage* picture : {&pictures[look], &pictures[plainer], &pictures[Look::Normal],
                                   &std::as_const(OffImages_)[Look::Normal]}) {
    if (!*picture) continue;
    picture->ShowOn(*Knob_);
    break;
  }
  ChangeForeground(*LeftLegend_->GetView(), Looks.Text[look]);
  ChangeForeground(*RightLegend_->GetView(), Looks.Text[look]);
}

void CTwoPositionSwitch::Activate() {
  if (GetView()->Interactive) Report(ControlEvent::Activate, ControlValue::OfNumber(On_ ? 0 : 1));
}

// "On" is the left half, and only a click on the other position counts.
void CTwoPositionSwitch::OnClick(const PointerEvent& event) {
  const int32_t middle = GetView()->GetWidth() / 2;
  if (IsEnabled() && (On_ ? event.X > middle : event.X < middle)) Activate();
}

void CTwoPositionSwitch::OnHoverBegan(const PointerEvent& /*event*/) {
  ReportIfBound(ControlEvent::PointerOver, ControlValue::OfNumber(0));
}

void CTwoPositionSwitch::OnHoverEnded(const PointerEvent& /*event*/) {
  ReportIfBound(ControlEvent::PointerLeave, ControlValue::OfNumber(1));
}
