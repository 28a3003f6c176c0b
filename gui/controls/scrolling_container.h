// The base of the containers that show their children through a scroll viewport.
#pragma once

#include <cstdint>

#include "gui/controls/control.h"
#include "gui/controls/scroll_viewport.h"

class CScrollingContainer : public CControl {
 public:
  CView* GetChildHostView() const override { return Content_; }
  CScrollViewport& GetViewport() const { return *Viewport_; }

  // Ends any glide or animated scroll, so that positions can be relied on.
  void SettleScroll();

 protected:
  explicit CScrollingContainer(DragAxes axes) : Axes_(axes) {}

  bool Build() override;

  // Starts to scroll, if an item of the content is not wholly in sight. The item comes to lie the
  // container's spacing inside the window, as far as the content reaches.
  void ScrollIntoView(const CView& item, Axis axis);
  // The same for one edge, wherever the item is now.
  void ScrollToEdge(const CView& item, Axis axis, ScrollEdge edge);

  // The first or the last visible child, from that end's point of view.
  CView* FindEndItem(Direction inward) const;

  CScrollViewport* Viewport_ = nullptr;
  CView* Content_ = nullptr;

 private:
  DragAxes Axes_;
};
