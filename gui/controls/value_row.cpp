#include "gui/controls/value_row.h"

#include <algorithm>

#include "gui/controls/edge_zone.h"
#include "platform/uefi/console.h"

namespace {

constexpr int32_t kStripWidth = 23;
constexpr int32_t kIndicatorSize = 10;
constexpr int32_t kIndicatorMargin = 5;

// Where the pointer lights the indicator.
constexpr RightEndZone kHotZone{.FirstX = -14, .LastX = -5, .FirstY = -4, .LastY = 10};

constexpr uint8_t kOnlySelectedAlpha = 100;

// A row takes a button's layout of text and icon, and its looks, but not its height from the text,
// its text band or its hover reports: these properties, which the styles that rows share with
// buttons may hold, are a button's alone.
constexpr Property kButtonOnlyProperties[] = {Property::AutoHeight, Property::LabelAutoHeight,
                                              Property::LabelBackground, Property::ReportHover};

}  // namespace

bool CValueRow::Build() {
  if (!CButton::Build()) return false;
  IndicatorView_ = CView::Create(InnerView_);
  if (!IndicatorView_) return false;
  IndicatorView_->SetSize(kIndicatorSize, kIndicatorSize);
  return true;
}

void CValueRow::ApplyProperty(const PROPERTY_ITEM& item) {
  switch (item.Id) {
    case Property::IndicatorImage:
      IndicatorImage_ = item.ImageId();
      return;
    case Property::IndicatorHotImage:
      IndicatorHotImage_ = item.ImageId();
      return;
    default:
      if (std::ranges::count(kButtonOnlyProperties, item.Id) == 0) CButton::ApplyProperty(item);
      return;
  }
}

void CValueRow::FinishProperties() {
  CButton::FinishProperties();
  Looks.SelectedText = Looks.Text[Look::Focused];
  Looks.CopyIcon(Look::Hover, Look::HoverFocused);
}

void CValueRow::SetValue(const ControlValue& value) {
  CButton::SetValue(value);
  IndicatorView_->SetPosition(InnerView_->GetWidth() - kIndicatorSize - kIndicatorMargin,
                              InnerView_->GetHeight() / 2 - kIndicatorSize / 2);
}

void CValueRow::UpdateVisualState() {
  CButton::UpdateVisualState();
  const bool onlySelected = Selected_ && CurrentLook() == Look::Normal;
  GetChildHostView()->SetAlpha(onlySelected ? kOnlySelectedAlpha : gfx::kOpaque);

  const bool shown = Hovered_ && IsEnabled() && IndicatorImage_ != 0 && IndicatorHotImage_ != 0;
  IndicatorView_->SetShowImage(shown);
  if (!shown) return;
  IndicatorView_->SetImageById(*Looks.Icon(Look::Hover).Package,
                               IndicatorHot_ ? IndicatorHotImage_ : IndicatorImage_);
}

void CValueRow::ReportActivation(RowActivation activation) {
  ReportIfBound(ControlEvent::Activate, ControlValue::OfNumber(static_cast<uint32_t>(activation)));
}

void CValueRow::Activate() {
  ReportActivation(RowActivation::Alternative);
  UpdateVisualState();
}

bool CValueRow::IsInStrip(const PointerEvent& event) const {
  const int32_t width = InnerView_->GetWidth();
  return event.X > width - kStripWidth && event.X <= width && event.Y > 0 &&
         event.Y <= InnerView_->GetHeight();
}

void CValueRow::OnClick(const PointerEvent& event) {
  if (IsEnabled() && IsInStrip(event)) ReportActivation(RowActivation::Primary);
}

void CValueRow::OnAuxButton(const PointerEvent& event) {
  if (IsEnabled() && !IsInStrip(event)) Activate();
}

void CValueRow::OnPointerOver(const PointerEvent& event) {
  if (!IsEnabled()) return;
  const bool hot =
      kHotZone.Contains(event.X, event.Y, InnerView_->GetWidth(), InnerView_->GetHeight());
  if (std::exchange(IndicatorHot_, hot) != hot) UpdateVisualState();
  CButton::OnPointerOver(event);
}

void CValueRow::OnPointerLeave(const PointerEvent& event) {
  IndicatorHot_ = false;
  CButton::OnPointerLeave(event);
}

void CValueRow::OnFocusLost() {
  IndicatorHot_ = false;
  CResponsiveControl::OnFocusLost();
}

bool CValueRow::OnKey(KeyAction action) {
  if (action == KeyAction::Enter) return true;
  const uint16_t scanCode = GetUiState().LastKey.ScanCode;
  if (scanCode != SCAN_F4 && scanCode != SCAN_DELETE) return CControl::OnKey(action);
  ReportActivation(scanCode == SCAN_F4 ? RowActivation::Alternative : RowActivation::Primary);
  return true;
}
