#include "gui/controls/wheel_container.h"

#include <algorithm>

namespace {

// Above and below the band.
constexpr int32_t kHighlightMargin = 3;

}  // namespace

CWheelContainer::CWheelContainer()
    : ContentArranged_(Callback<>::To<&CWheelContainer::OnHeightChanged>(this)) {}

bool CWheelContainer::Build() {
  if (!CControl::Build()) return false;
  ContentView_ = CView::Create(InnerView_);
  if (!ContentView_) return false;
  ContentView_->SetArranger(Arranger_);
  // The list of a drop-down reaches beyond its row.
  InnerView_->SetClipChildren(false);
  return true;
}

void CWheelContainer::ApplyProperty(const PROPERTY_ITEM& item) {
  if (item.Id == Property::RowMode) Mode_ = item.As<RowMode>();
}

void CWheelContainer::FinishProperties() {
  Arranger_.SetSpacing(Spacing_);
  Arranger_.FromBottomRight = Mode_ == RowMode::FromBottomRight;
  ContentView_->ArrangeChildren();
  if (GetView()->AutoHeight) {
    ContentView_->AutoHeight = true;
    ContentView_->AddDelegate(ContentArranged_, ViewEvent::Arranged);
  }
  OnHeightChanged();
}

void CWheelContainer::OnYChanged() {
  if (Highlight_) PlaceHighlight(*Highlight_);
}

void CWheelContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  ContentView_->SetWidth(InnerView_->GetWidth());
  if (Highlight_) Highlight_->SetWidth(InnerView_->GetWidth());
}

void CWheelContainer::OnHeightChanged() {
  if (!ContentView_->AutoHeight) {
    CControl::OnHeightChanged();
    ContentView_->SetHeight(InnerView_->GetHeight());
  } else if (const int32_t extent = Arranger_.GetExtent(); extent != LastExtent_) {
    LastExtent_ = extent;
    InnerView_->SetHeight(extent);
    ContentView_->SetHeight(extent);
  }
  if (Highlight_) SizeHighlight(*Highlight_);
}

// Most rows of a page are never focused or hovered, so the band is made when it first shows.
CView* CWheelContainer::MakeHighlight() {
  if (Highlight_) return Highlight_;
  Highlight_ = CView::Create(InnerView_);
  if (!Highlight_) return nullptr;
  InnerView_->MoveChildToStart(*Highlight_);  // below the content
  PlaceHighlight(*Highlight_);
  Highlight_->SetWidth(InnerView_->GetWidth());
  SizeHighlight(*Highlight_);
  return Highlight_;
}

void CWheelContainer::PlaceHighlight(CView& band) const {
  const int32_t y = InnerView_->GetY() + kHighlightMargin;
  if (y != band.GetY()) band.SetY(y);
}

void CWheelContainer::SizeHighlight(CView& band) const {
  const int32_t height = std::max(InnerView_->GetHeight() - 2 * kHighlightMargin, 0);
  if (height != band.GetHeight()) band.SetHeight(height);
}

void CWheelContainer::OnNotify(Notification code) {
  switch (code) {
    case Notification::LayoutChanged:
      return RestoreSiblingOrder();
    case Notification::KeyLeft:
    case Notification::KeyRight:
    case Notification::KeyTab:
      return Navigate(code);
    case Notification::FocusGained:
      RememberFocusChild();
      FocusInside_ = true;
      ShowHighlight(Look::Focused);
      Report(ControlEvent::RowFocus);
      return;
    case Notification::FocusLost:
      GetView()->PostNotifyUp(code);
      FocusInside_ = false;
      HideHighlight();
      Report(ControlEvent::RowFocus, ControlValue::OfNumber(1));
      return;
    case Notification::PointerOver:
      return ShowHighlight(FocusInside_ ? Look::Focused : Look::Hover);
    case Notification::PointerLeave:
      if (!FocusInside_) HideHighlight();
      return;
    default:
      return GetView()->PostNotifyUp(code);
  }
}

void CWheelContainer::Navigate(Notification key) {
  const bool cycles =
      key == Notification::KeyTab ? Mode_ == RowMode::TabCycles : Mode_ != RowMode::Plain;
  if (!cycles) return GetView()->PostNotifyUp(key);
  BroadcastFocusChange(FindFocusBesideChild(DirectionOf(key), /*wrap=*/true));
}

void CWheelContainer::ShowHighlight(Look look) {
  if (Looks.Image(Look::Focused)) return Looks.Image(Look::Focused).ShowOn(*GetView());
  if (CornerRadius_ != 0) {
    SetFrameColors(gfx::kTransparent, Looks.Fill[look]);
    return GetView()->SetFillBackground(true);
  }
  const gfx::Color color = ColorOr(Looks.Background[look], Looks.Background[Look::Focused]);
  if (color == 0) return;
  if (CView* band = MakeHighlight()) ChangeBackground(*band, color);
}

void CWheelContainer::HideHighlight() {
  if (Looks.Image(Look::Focused)) return GetView()->SetShowImage(false);
  if (CornerRadius_ != 0) return GetView()->SetFillBackground(false);
  if (Highlight_ && Highlight_->GetBackgroundColor() != 0) {
    Highlight_->SetBackgroundColor(gfx::kTransparent);
  }
}
