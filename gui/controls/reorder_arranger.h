// The base of the arrangers whose children the user reorders by dragging: a dragged child that
// passes the middle of a sibling changes places with it.
#pragma once

#include <cstdint>

#include "gui/arranger.h"
#include "gui/controls/control.h"

class CReorderArranger : public CArranger {
 public:
  // Waits while a child is dragged, since that child is then out of its place in the order.
  void Arrange(CView& view) final;
  void OnChildAdded(CView& view, CView& child) final;
  void OnChildEvent(CView& child, ViewEvent event) final;
  void OnChildDragStarted(CView& child) final;

  // Puts the dragged child, if there is one, into the place that it has reached.
  void Drop();
  // Makes the order of a view's children their order in the focus chain.
  static void ReorderFocusChain(const CView& view);

  Axis Orientation = Axis::Horizontal;  // along which children change places

 protected:
  CReorderArranger();
  ~CReorderArranger() = default;

  virtual void PlaceChildren(CView& view) = 0;
  // The margin within which a dragged child stays; none holds it in its row or column.
  virtual std::optional<int32_t> DragMargin(Axis axis) const = 0;

 private:
  void FollowDrag();
  void Confine(CView& dragged, Axis axis) const;
  CView* FindPassedSibling(const CView& dragged, Direction way) const;
  int32_t HomeOn(Axis axis) const { return axis == Axis::Vertical ? HomeY_ : HomeX_; }

  CEventDelegate Moved_;
  WeakRef<CView> DraggedChild_;
  int32_t HomeX_ = 0;  // the place that it would drop into
  int32_t HomeY_ = 0;
};
