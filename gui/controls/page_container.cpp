#include "gui/controls/page_container.h"

#include "gui/focus_manager.h"
#include "gui/root_element.h"

namespace {

constexpr uint32_t kTransitionCookie = 1;

enum class Route : uint8_t { Search, PassUp, Ignore };

Route RouteOf(NavigationMode mode, Notification key) {
  const bool up = key == Notification::KeyUp;
  if (!up && key != Notification::KeyDown) return Route::Search;
  switch (mode) {
    case NavigationMode::Wrap:
    case NavigationMode::PassOnAtEnds:
      return Route::Search;
    case NavigationMode::TopRow:
      return up ? Route::Ignore : Route::PassUp;
    case NavigationMode::BottomRow:
      return up ? Route::PassUp : Route::Ignore;
    case NavigationMode::MiddleRow:
      return Route::PassUp;
    default:
      return Route::Ignore;
  }
}

bool IsTopPage(const CView& view) {
  const CView* ancestor = view.GetControlledAncestor();
  return ancestor && ancestor->GetController() == GetRootElement();
}

}  // namespace

CPageContainer::CPageContainer()
    : PageAnimator_(*this, kSlideMilliseconds, EaseCubic, kTransitionCookie) {
  SetOwner(&kOwnerTag);
}

void CPageContainer::ApplyProperty(const PROPERTY_ITEM& item) {
  if (item.Id == Property::NavigationMode) {
    const auto mode = item.As<NavigationMode>();
    Mode_ = mode <= NavigationMode::Transparent ? mode : NavigationMode::TabRing;
  }
  if (item.Id == Property::TimerPeriod) {
    Timer_.Cancel();
    Timer_ = StartTickTimer(item.Number());
  }
  if (item.Id == Property::ClipChildren) {
    InnerView_->SetClipChildren(item.Flag());
    GetView()->SetClipChildren(item.Flag());
  }
}

CUiTimer CPageContainer::StartTickTimer(uint32_t period) {
  return GetUiTimerManager().AddCallbackTimer(Callback<>::To<&CPageContainer::ReportTick>(this),
                                              period);
}

bool CPageContainer::OnKey(KeyAction action) {
  return MoveFocusByKey(action) || Report(EventOfKey(action));
}

bool CPageContainer::MoveFocusByKey(KeyAction action) {
  const auto focus = [](FocusMove move, FocusMove wrapped) {
    CView* target = GetFocusManager().MoveFocus(move);
    if (!target) target = GetFocusManager().MoveFocus(wrapped);
    BroadcastFocusChange(target);
    return target != nullptr;
  };
  switch (action) {
    case KeyAction::Left:
    case KeyAction::Up:
      return focus(FocusMove::Previous, FocusMove::LastEnabled);
    case KeyAction::Right:
    case KeyAction::Down:
    case KeyAction::NextField:
      return focus(FocusMove::Next, FocusMove::FirstEnabled);
    case KeyAction::Home:
      BroadcastFocusFirst();
      return true;
    case KeyAction::End:
      return FocusLast();
    default:
      return false;
  }
}

// A list around the last view gets the key too, to scroll there. A page container would only start
// all over again.
bool CPageContainer::FocusLast() {
  CView* last = GetFocusManager().MoveFocus(FocusMove::LastEnabled);
  if (!last) return false;
  BroadcastFocusChange(last);
  CView* around = last->GetParent();
  while (around && !around->GetControllerAs<CPageContainer>() &&
         !around->HandleKey(KeyAction::End)) {
    around = around->GetParent();
  }
  return true;
}

void CPageContainer::OnNotify(Notification code) {
  CView& view = *GetView();
  if (Mode_ == NavigationMode::Transparent) return view.PostNotifyUp(code);
  switch (code) {
    case Notification::KeyLeft:
    case Notification::KeyRight:
    case Notification::KeyUp:
    case Notification::KeyDown:
    case Notification::KeyTab:
      return Navigate(code);
    case Notification::FocusGained:
      RememberFocusChild();
      if (Mode_ != NavigationMode::TabRing) view.AdvanceSelection();
      return;
    case Notification::DropDownClosed:
      view.Invalidate();
      return view.PostNotifyUp(code);
    default:
      return;
  }
}

void CPageContainer::Navigate(Notification key) {
  const Route route = RouteOf(Mode_, key);
  if (route == Route::Ignore) return;
  if (Mode_ == NavigationMode::TabRing) return NavigateTabRing(key);
  if (route == Route::PassUp || key == Notification::KeyTab) return GetView()->PostNotifyUp(key);

  const bool wraps = IsTopPage(*GetView()) ||
                     (Mode_ != NavigationMode::PassOnAtEnds && Mode_ != NavigationMode::ClosedRow);
  CView* target = FindFocusBesideChild(DirectionOf(key), wraps);
  if (target) return BroadcastFocusChange(target);
  if (Mode_ == NavigationMode::PassOnAtEnds) GetView()->PostNotifyUp(key);
}

void CPageContainer::NavigateTabRing(Notification key) {
  const bool tab = key == Notification::KeyTab;
  CView* target = FindFocusBesideChild(DirectionOf(key), /*wrap=*/tab);
  if (target) return BroadcastFocusChange(target);
  if (!tab) GetView()->PostNotifyUp(key);
}

void CPageContainer::PlaySlideIn() {
  CView& view = *GetView();
  if (!Home_) Home_ = Home{view.GetX(), view.GetY()};
  // An interrupted transition may have left the page faded.
  view.SetAlpha(gfx::kOpaque);
  if (Outgoing) view.SetVisible(true);
  RefreshPause_.Hold(true);
  PageAnimator_.Start();
}

void CPageContainer::OnStep(uint32_t cookie, double t) {
  if (cookie != kTransitionCookie || !Home_) return CControl::OnStep(cookie, t);
  CView& view = *GetView();
  if (Outgoing) return view.SetAlpha(static_cast<uint8_t>(Interpolate(gfx::kOpaque, 0, t)));
  view.SetPosition(Interpolate(Home_->X + view.GetWidth(), Home_->X, t), Home_->Y);
}

void CPageContainer::OnFinished(uint32_t cookie) {
  if (cookie != kTransitionCookie || !Home_) return;
  CView& view = *GetView();
  if (std::exchange(Outgoing, false)) view.SetVisible(false);
  view.SetAlpha(gfx::kOpaque);
  view.SetPosition(Home_->X, Home_->Y);
  RefreshPause_.Hold(false);
}
