#include "gui/controls/navigable_page_container.h"

namespace {

constexpr uint32_t kSlideCookie = 2;

}  // namespace

CNavigablePageContainer::CNavigablePageContainer()
    : SlideAnimator_(*this, kSlideMilliseconds, EaseCubic, kSlideCookie) {}

void CNavigablePageContainer::ApplyProperty(const PROPERTY_ITEM& item) {
  CPageContainer::ApplyProperty(item);
  if (item.Id != Property::TimerPeriod) return;
  SecondTimer_.Cancel();
  SecondTimer_ = StartTickTimer(item.Number());
}

void CNavigablePageContainer::OnNotify(Notification code) {
  switch (code) {
    case Notification::KeyLeft:
    case Notification::KeyRight:
    case Notification::KeyUp:
    case Notification::KeyDown:
    case Notification::KeyTab:
      return BroadcastFocusChange(FindFocusBesideChild(DirectionOf(code), /*wrap=*/true));
    case Notification::FocusGained:
      RememberFocusChild();
      return GetView()->AdvanceSelection();
    default:
      return;
  }
}

void CNavigablePageContainer::SlideTo(int32_t x, int32_t y) {
  FromX_ = GetView()->GetX();
  FromY_ = GetView()->GetY();
  ToX_ = x;
  ToY_ = y;
  SlideAnimator_.Start();
}

void CNavigablePageContainer::OnStep(uint32_t cookie, double t) {
  if (cookie != kSlideCookie) return CPageContainer::OnStep(cookie, t);
  GetView()->SetPosition(Interpolate(FromX_, ToX_, t), Interpolate(FromY_, ToY_, t));
}
