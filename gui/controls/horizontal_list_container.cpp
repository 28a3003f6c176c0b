#include "gui/controls/horizontal_list_container.h"

#include "gui/focus_manager.h"

bool CHorizontalListContainer::Build() {
  if (!CScrollingContainer::Build()) return false;
  Content_->AutoSize = Content_->AutoWidth = true;
  Content_->SetArranger(Arranger_);
  return true;
}

void CHorizontalListContainer::ApplyProperty(const PROPERTY_ITEM& item) {
  if (item.Id == Property::ActivateOnFocusMove) ActivateOnFocusMove_ = item.Flag();
  if (item.Id == Property::NoWrap) NoWrap_ = item.Flag();
}

void CHorizontalListContainer::FinishProperties() {
  Arranger_.SetSpacing(Spacing_);
  Content_->ArrangeChildren();
}

void CHorizontalListContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*Viewport_->GetView());
}

void CHorizontalListContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*Content_);
  FitHeightToInner(*Viewport_->GetView());
}

bool CHorizontalListContainer::OnKey(KeyAction action) {
  switch (action) {
    case KeyAction::Left:
    case KeyAction::Up:
      if (MoveFocus(Direction::Backward)) return true;
      if (NoWrap_ && GetView()->GetChainNext()) GetView()->PostNotifyUp(Notification::KeyLeft);
      return false;
    case KeyAction::Right:
    case KeyAction::Down:
      return MoveFocus(Direction::Forward);
    case KeyAction::Home:
      return FocusAndReveal(GetFocusManager().MoveFocus(FocusMove::FirstEnabled),
                            Content_->GetFirstChild());
    case KeyAction::End: {
      CView* last = GetFocusManager().MoveFocus(FocusMove::LastEnabled);
      return FocusAndReveal(last, last);
    }
    default:
      return false;
  }
}

bool CHorizontalListContainer::MoveFocus(Direction way) {
  CView* target = FindFocusBesideChild(way, /*wrap=*/!NoWrap_);
  if (!FocusAndReveal(target, target)) return false;
  if (ActivateOnFocusMove_) target->HandleKey(KeyAction::Enter);
  return true;
}

bool CHorizontalListContainer::FocusAndReveal(CView* target, const CView* toReveal) {
  if (!target) return false;
  SettleScroll();
  if (toReveal) ScrollIntoView(*toReveal, Axis::Horizontal);
  BroadcastFocusChange(target);
  return true;
}

void CHorizontalListContainer::OnNotify(Notification code) {
  switch (code) {
    case Notification::KeyLeft:
      OnKey(KeyAction::Left);
      return;
    case Notification::KeyRight:
      OnKey(KeyAction::Right);
      return;
    case Notification::FocusGained:
      RememberFocusChild();
      return GetView()->AdvanceSelection();
    default:
      return GetView()->PostNotifyUp(code);
  }
}
