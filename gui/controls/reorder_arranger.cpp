#include "gui/controls/reorder_arranger.h"

#include <algorithm>

#include "gui/controls/axis_geometry.h"
#include "gui/focus_manager.h"
#include "platform/vector.h"

CReorderArranger::CReorderArranger()
    : Moved_(Callback<>::To<&CReorderArranger::FollowDrag>(this)) {}

void CReorderArranger::Arrange(CView& view) {
  if (!DraggedChild_) PlaceChildren(view);
}

void CReorderArranger::OnChildAdded(CView& /*view*/, CView& child) {
  child.PointerEnabled = true;
  child.ExcludeFromLayout = true;  // so that dragging it arranges nothing
  if (CControl* control = CControl::Of(&child)) control->SetDragMode(DragMode::Move);
}

void CReorderArranger::OnChildDragStarted(CView& child) {
  if (DraggedChild_) return;
  DraggedChild_ = &child;
  HomeX_ = child.GetX();
  HomeY_ = child.GetY();
}

void CReorderArranger::OnChildEvent(CView& child, ViewEvent event) {
  const bool moved = event == ViewEvent::XChanged || event == ViewEvent::YChanged;
  if (moved && DraggedChild_ == &child) Moved_.Signal();
}

void CReorderArranger::FollowDrag() {
  if (!DraggedChild_) return;
  CView& dragged = *DraggedChild_;
  Confine(dragged, Axis::Horizontal);
  Confine(dragged, Axis::Vertical);

  // One report may carry it past several siblings; each of them moves up by one place.
  const Direction way = PositionOn(Orientation, dragged) > HomeOn(Orientation)
                            ? Direction::Forward
                            : Direction::Backward;
  while (CView* sibling = FindPassedSibling(dragged, way)) {
    const int32_t x = std::exchange(HomeX_, sibling->GetX());
    const int32_t y = std::exchange(HomeY_, sibling->GetY());
    sibling->SetPosition(x, y);
  }
}

void CReorderArranger::Confine(CView& dragged, Axis axis) const {
  int32_t position = HomeOn(axis);
  if (const auto margin = DragMargin(axis)) {
    const int32_t last = LengthOn(axis, *dragged.GetParent()) - *margin - LengthOn(axis, dragged);
    // For a child larger than the container, the leading edge wins.
    position = std::max(std::min(PositionOn(axis, dragged), last), *margin);
  }
  SetPositionOn(axis, dragged, position);
}

// The nearest sibling beyond the home place whose middle the dragged child has passed.
CView* CReorderArranger::FindPassedSibling(const CView& dragged, Direction way) const {
  const int32_t sign = way == Direction::Forward ? 1 : -1;
  const auto beyondHome = [&](const CView& view) {
    return sign * (PositionOn(Orientation, view) - HomeOn(Orientation));
  };
  const int32_t length = LengthOn(Orientation, dragged);
  if (beyondHome(dragged) < length / 2) return nullptr;

  const int32_t edge = PositionOn(Orientation, dragged) + (way == Direction::Forward ? length : 0);
  CView* nearest = nullptr;
  for (CView& sibling : dragged.GetParent()->Children()) {
    if (&sibling == &dragged || !sibling.GetVisible() || beyondHome(sibling) <= 0) continue;
    const int32_t middle = PositionOn(Orientation, sibling) + LengthOn(Orientation, sibling) / 2;
    if (sign * (edge - middle) < 0) continue;
    if (!nearest || beyondHome(sibling) < beyondHome(*nearest)) nearest = &sibling;
  }
  return nearest;
}

void CReorderArranger::Drop() {
  if (CView* dragged = std::exchange(DraggedChild_, nullptr).get())
    dragged->SetPosition(HomeX_, HomeY_);
}

void CReorderArranger::ReorderFocusChain(const CView& view) {
  Vector<CView*> order;
  for (CView& child : view.Children()) {
    if (!order.Append(&child)) return;
  }
  GetFocusManager().ReorderFocusables(order);
}
