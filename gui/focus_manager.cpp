#include "gui/focus_manager.h"

#include <algorithm>

#include "gui/application.h"

constinit WeakRef<CView> gFocusedControlView;

CFocusManager::CFocusManager() { GetUiState().KeyListeners.Add(*this); }

void CFocusManager::HandleKey(KeyAction action) {
  CView* const focused = Focused_;
  if (!focused) {
    if (const auto& target = GetApplication().DefaultKeyTarget) target->HandleKey(action);
    return;
  }
  CView* const redirected = focused->KeyRedirect ? Order::Next(*focused) : nullptr;
  if (!(redirected ? redirected : focused)->HandleKey(action)) focused->BubbleKey(action);
}

void CFocusManager::Link(CView* anchor, CView& view) {
  if (!Order_.Contains(view)) ++Count_;
  Order_.MoveAfter(anchor, view);
}

void CFocusManager::RegisterFocusable(CView& view, bool enabled) {
  if (view.IsRemoved()) return;
  view.FocusEnabled_ = enabled;
  if (!Order_.Contains(view)) Link(Order_.Last(), view);
}

void CFocusManager::Unregister(CView& view) {
  if (!Order_.Contains(view)) return;
  Order_.Remove(view);
  --Count_;
  if (Focused_ == &view) Focused_ = nullptr;
}

void CFocusManager::ReorderFocusables(std::span<CView* const> views) {
  CView* anchor = nullptr;
  for (CView& view : Order_) {
    if (std::ranges::count(views, &view) != 0) break;
    anchor = &view;
  }
  for (CView* view : views) {
    if (view && Order_.Contains(*view)) Link(std::exchange(anchor, view), *view);
  }
}

void CFocusManager::InsertFocusables(CView& after, std::span<CView* const> views) {
  if (!Order_.Contains(after)) return;
  CView* anchor = &after;
  for (CView* view : views) {
    if (!view || view->IsRemoved()) continue;
    view->FocusEnabled_ = true;
    Link(std::exchange(anchor, view), *view);
  }
}

void CFocusManager::RemoveFocusables(std::span<CView* const> views) {
  for (CView* view : views) {
    if (view) Unregister(*view);
  }
}

void CFocusManager::ClearFocus() {
  if (!GetUiState().QuitRequested) TakeFocusAway();
  while (CView* view = Order_.First()) Unregister(*view);
}

// A view that loses the focus may commit its value, and the owner may then show a popup or the page
// anew. The view counts as focused until that is over, but is told only once.
void CFocusManager::TakeFocusAway() {
  if (Focused_ && !std::exchange(LossReported_, true)) Focused_->OnFocusLost();
  if (LossReported_) Focused_ = nullptr;
}

void CFocusManager::SetFocus(CView& view) {
  if (!CanFocus(view)) return;
  TakeFocusAway();
  // Once more for a view that was given the focus meanwhile, unless another page has come up.
  if (CanFocus(view)) TakeFocusAway();
  if (!CanFocus(view)) return;

  Focused_ = &view;
  LossReported_ = false;
  view.OnFocusGained();
}

void CFocusManager::FocusFirst() {
  if (CView* first = MoveFocus(FocusMove::FirstEnabled)) SetFocus(*first);
}

void CFocusManager::EnsureFocus() {
  if (!Focused_ || !Focused_->FocusEnabled_) FocusFirst();
}

void CFocusManager::DropFocus(CView& view) {
  if (Focused_ == &view) TakeFocusAway();
}

CView* CFocusManager::FindEnabled(CView* start, Direction way) {
  CView* view = start;
  while (view && !view->FocusEnabled_) {
    view = way == Direction::Forward ? Order::Next(*view) : Order::Prev(*view);
  }
  return view;
}

CView* CFocusManager::MoveFocus(FocusMove move) const {
  switch (move) {
    case FocusMove::Previous:
      return Focused_ ? FindEnabled(Order::Prev(*Focused_), Direction::Backward) : nullptr;
    case FocusMove::Next:
      return Focused_ ? FindEnabled(Order::Next(*Focused_), Direction::Forward) : nullptr;
    case FocusMove::First:
      return Order_.First();
    case FocusMove::Last:
      return Order_.Last();
    case FocusMove::LastEnabled:
      return FindEnabled(Order_.Last(), Direction::Backward);
    case FocusMove::FirstEnabled:
      return FindEnabled(Order_.First(), Direction::Forward);
    case FocusMove::Current:
      return Focused_;
  }
  return nullptr;
}

CFocusManager& GetFocusManager() {
  static CFocusManager manager;
  return manager;
}
