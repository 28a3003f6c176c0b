// The interface of the objects that place a view's children.
#pragma once

#include "gui/delegate.h"

class CView;

// A member of the container that uses it; the arranged view only points to it. Run it through
// CView::ArrangeChildren, which guards against re-entry.
class CArranger {
 public:
  virtual void Arrange(CView& view) = 0;

  // The view arranges its children after both.
  virtual void OnChildAdded(CView& /*view*/, CView& /*child*/) {}
  virtual void OnChildRemoved(CView& /*view*/, CView& /*child*/) {}

  // Hears all that a child signals to its delegates. It runs inside the child's setter, so it
  // should do no more than signal a delegate of its own.
  virtual void OnChildEvent(CView& /*child*/, ViewEvent /*event*/) {}

  // A press has begun to drag a child along with the pointer.
  virtual void OnChildDragStarted(CView& /*child*/) {}

  // Undoes the raising and lowering of children, where the order of adding is the order of layout.
  virtual void RelinkItems(CView& /*view*/) {}

 protected:
  ~CArranger() = default;
};
