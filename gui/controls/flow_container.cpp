#include "gui/controls/flow_container.h"

#include <algorithm>

#include "gui/focus_manager.h"
#include "gui/scale.h"

namespace {

std::optional<FocusMove> FocusMoveOfKey(KeyAction action) {
  if (action == KeyAction::Left || action == KeyAction::Up) return FocusMove::Previous;
  if (action == KeyAction::Right || action == KeyAction::Down) return FocusMove::Next;
  if (action == KeyAction::Home) return FocusMove::FirstEnabled;
  if (action == KeyAction::End) return FocusMove::LastEnabled;
  return std::nullopt;
}

}  // namespace

void CFlowArranger::PlaceChildren(CView& view) {
  int32_t x = StartX;
  int32_t y = StartY;
  int32_t rowHeight = 0;
  for (CView& child : view.Children()) {
    if (!child.GetVisible()) continue;
    if (x + child.GetWidth() + SpacingX > view.GetWidth()) {
      x = StartX;
      y += std::exchange(rowHeight, 0) + SpacingY;
    }
    child.SetPosition(x, y);
    rowHeight = std::max(rowHeight, child.GetHeight());
    x += child.GetWidth() + SpacingX;
  }
}

bool CFlowContainer::Build() {
  if (!CControl::Build()) return false;
  ContentView_ = CView::Create(InnerView_);
  if (!ContentView_) return false;
  ContentView_->SetArranger(Arranger_);
  return true;
}

void CFlowContainer::FinishProperties() {
  Arranger_.StartX = ScaleX(Spacing_.StartX);
  Arranger_.StartY = ScaleY(Spacing_.StartY);
  Arranger_.SpacingX = ScaleX(Spacing_.SpacingX);
  Arranger_.SpacingY = ScaleY(Spacing_.SpacingY);
  ContentView_->ArrangeChildren();
}

void CFlowContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*ContentView_);
}

void CFlowContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*ContentView_);
}

void CFlowContainer::OnPointerUp(const PointerEvent& /*event*/) {
  Arranger_.Drop();
  ContentView_->SortChildren([](const CView& a, const CView& b) { return a.GetX() < b.GetX(); });
  CReorderArranger::ReorderFocusChain(*ContentView_);
  // Now row by row, so that the next arrangement keeps what the user sees.
  ContentView_->SortChildren([](const CView& a, const CView& b) { return a.GetY() < b.GetY(); });
}

bool CFlowContainer::OnKey(KeyAction action) {
  const auto move = FocusMoveOfKey(action);
  CView* const target = move ? GetFocusManager().MoveFocus(*move) : nullptr;
  BroadcastFocusChange(target);
  // Home stays with the flow even when there is nothing to go to.
  return target != nullptr || action == KeyAction::Home;
}
