#include "gui/controls/vertical_list_container.h"

#include <algorithm>

#include "gui/focus_manager.h"
#include "gui/scale.h"

bool CVerticalListContainer::Build() {
  if (!CScrollingContainer::Build()) return false;
  SetOwner(&kOwnerTag);
  Content_->AutoHeight = true;
  Content_->SetArranger(Arranger_);
  return true;
}

void CVerticalListContainer::FinishProperties() {
  // By the horizontal factor: the rows of the page tables are spaced for it.
  Arranger_.StartOffset = ScaleX(Spacing_.StartOffset);
  Arranger_.Spacing = ScaleX(Spacing_.Spacing);
  Content_->ArrangeChildren();
}

void CVerticalListContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*Content_);
  FitWidthToInner(*Viewport_->GetView());
}

void CVerticalListContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*Viewport_->GetView());
}

bool CVerticalListContainer::OnKey(KeyAction action) {
  switch (action) {
    case KeyAction::Up:
    case KeyAction::Down:
      Step(action == KeyAction::Down ? Direction::Forward : Direction::Backward);
      return true;
    case KeyAction::PageUp:
    case KeyAction::PageDown:
      TurnPage(action == KeyAction::PageDown ? Direction::Forward : Direction::Backward);
      return true;
    case KeyAction::Home:
    case KeyAction::End:
      BroadcastFocusChange(
          ScrollToEnd(action == KeyAction::Home ? Direction::Forward : Direction::Backward));
      return true;
    default:
      return Focused_ && CControl::OnKey(action);
  }
}

void CVerticalListContainer::OnNotify(Notification code) {
  if (const auto key = KeyOfNotification(code); key && OnKey(*key)) return;
  switch (code) {
    case Notification::LayoutChanged:
      return RestoreSiblingOrder();
    case Notification::RevealFocus:
      SettleScroll();
      if (const CView* focused = GetFocusManager().GetFocusedView()) Reveal(*focused);
      return FinishScroll();
    case Notification::FocusGained:
      RememberFocusChild();
      return GetView()->AdvanceSelection();
    case Notification::FocusLost:
      return;
    default:
      return GetView()->PostNotifyUp(code);
  }
}

void CVerticalListContainer::Step(Direction way) {
  if (Focused_) return TurnPage(way);
  if (!GetView()->GetChainNext()) return;
  SettleScroll();
  CView* target = FindFocusBesideChild(way, false);
  if (target) {
    Reveal(*target);
  } else {
    // Beyond the last row that takes the focus there may be rows that are only to be read.
    target = ScrollToEnd(way == Direction::Forward ? Direction::Backward : Direction::Forward);
  }
  BroadcastFocusChange(target);
}

// Returns the view nearest to that end that can take the focus.
CView* CVerticalListContainer::ScrollToEnd(Direction inward) {
  SettleScroll();
  CView* const item = FindEndItem(inward);
  if (item && Content_->GetHeight() > InnerView_->GetHeight()) {
    ScrollToEdge(*item, Axis::Vertical,
                 inward == Direction::Forward ? ScrollEdge::Leading : ScrollEdge::Trailing);
  }
  return CView::FindFocus(item, inward);
}

void CVerticalListContainer::ShowLastRow() {
  CView* const last = ScrollToEnd(Direction::Backward);
  if (!last || last == GetFocusManager().GetFocusedView()) return;
  last->OnFocusGained();
  last->OnFocusLost();
}

void CVerticalListContainer::TurnPage(Direction way) {
  SettleScroll();
  const int32_t window = InnerView_->GetHeight();
  const int32_t hiddenAbove = -Content_->GetY();
  const int32_t hidden =
      way == Direction::Forward ? Content_->GetHeight() - hiddenAbove - window : hiddenAbove;
  if (hidden <= 0) return;
  const int32_t distance = std::min(PageDistance(way), hidden);
  Content_->SetY(Content_->GetY() + (way == Direction::Forward ? -distance : distance));

  for (CView& item : Content_->Children()) {
    if (!item.GetVisible() || InnerView_->GetRelativeY(item) <= 0) continue;
    CView* const target = CView::FindNextFocus(&item);
    if (target && InnerView_->GetRelativeY(*target) < window) {
      Reveal(*target);
      BroadcastFocusChange(target);
    }
    return;
  }
}

// The window's height, less the visible part of a row that its far edge cuts: that row is then
// shown whole.
int32_t CVerticalListContainer::PageDistance(Direction way) const {
  const int32_t window = InnerView_->GetHeight();
  const int32_t edge = -Content_->GetY() + (way == Direction::Forward ? window : 0);
  for (const CView& item : Content_->Children()) {
    const int32_t above = edge - item.GetY();
    const int32_t below = item.GetHeight() - above;
    if (!item.GetVisible() || above <= 0 || below <= 0) continue;
    const int32_t inSight = way == Direction::Forward ? above : below;
    if (inSight < window) return window - inSight;
  }
  return window;
}

// Shows the whole row that holds the target, if that fits into the window.
void CVerticalListContainer::Reveal(const CView& target) {
  const CView* row = &target;
  while (row && row->GetParent() != Content_) row = row->GetParent();
  ScrollIntoView(row && row->GetHeight() <= InnerView_->GetHeight() ? *row : target,
                 Axis::Vertical);
}
