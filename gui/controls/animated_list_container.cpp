#include "gui/controls/animated_list_container.h"

namespace {

constexpr uint32_t kSlideMilliseconds = 700;
constexpr uint32_t kSlideCookie = 1;
constexpr int32_t kCornerSize = 20;

}  // namespace

CAnimatedListContainer::CAnimatedListContainer()
    : Slide_(*this, kSlideMilliseconds, EaseCubic, kSlideCookie) {}

bool CAnimatedListContainer::Build() {
  if (!CControl::Build()) return false;
  ContentView_ = CView::Create(InnerView_);
  if (!ContentView_) return false;
  ContentView_->SetArranger(Arranger_);
  ContentView_->SetVisible(false);
  return true;
}

void CAnimatedListContainer::FinishProperties() {
  if (Spacing_.Orientation) {
    Arranger_.Orientation = *Spacing_.Orientation;
    Arranger_.SetSpacing(Spacing_);
  }
  Looks.Image(Look::Normal).ShowOn(*ContentView_);
  ContentView_->ArrangeChildren();
}

void CAnimatedListContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*ContentView_);
}

void CAnimatedListContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*ContentView_);
}

// Both go by the pointer's own position: an event that a child passed on has the child's.
void CAnimatedListContainer::OnPointerOver(const PointerEvent& /*event*/) {
  const CUiState& state = GetUiState();
  const gfx::IntRect bounds = GetView()->GetBounds();
  const bool inCorner =
      state.PointerX >= bounds.Right - kCornerSize && state.PointerY <= bounds.Top + kCornerSize;
  if (inCorner && !Shown_) Slide(true);
}

void CAnimatedListContainer::OnPointerLeave(const PointerEvent& /*event*/) {
  if (Shown_ && GetUiState().PointerX < GetView()->GetAbsoluteX()) Slide(false);
}

void CAnimatedListContainer::Slide(bool in) {
  if (Slide_.IsRunning()) return;
  if (!HomeX_) HomeX_ = GetView()->GetX();
  Shown_ = in;
  Slide_.Start();
  for (CView& child : ContentView_->Children()) BroadcastFocusRegistration(child, in);
}

void CAnimatedListContainer::OnStep(uint32_t cookie, double t) {
  if (cookie != kSlideCookie) return CControl::OnStep(cookie, t);
  CView& view = *GetView();
  const int32_t home = HomeX_.value_or(0);
  const int32_t away = home + view.GetWidth();
  view.SetX(Shown_ ? Interpolate(away, home, t) : Interpolate(home, away, t));
  view.SetVisible(true);
  ContentView_->SetVisible(true);
}

void CAnimatedListContainer::OnFinished(uint32_t cookie) {
  if (cookie != kSlideCookie) return;
  GetView()->SetVisible(Shown_);
  ContentView_->SetVisible(Shown_);
  GetView()->SetX(HomeX_.value_or(0));
}

bool CAnimatedListContainer::OnKey(KeyAction action) {
  if (action != KeyAction::Up && action != KeyAction::Down) return false;
  CView* const target = FindFocusBesideChild(
      action == KeyAction::Up ? Direction::Backward : Direction::Forward, false);
  BroadcastFocusChange(target);
  return target != nullptr;
}

void CAnimatedListContainer::OnNotify(Notification code) {
  if (code == Notification::KeyUp || code == Notification::KeyDown) {
    OnKey(code == Notification::KeyUp ? KeyAction::Up : KeyAction::Down);
  } else if (code == Notification::FocusGained) {
    RememberFocusChild();
  } else {
    GetView()->PostNotifyUp(code);
  }
}
