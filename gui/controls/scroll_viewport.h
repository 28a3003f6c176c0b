// A clipping window whose content the pointer can drag and fling. Vertical content that is taller
// than the window gets a thin thumb.
#pragma once

#include "gui/controls/drag_tracker.h"
#include "gui/element.h"

class CScrollViewport final : public CElement {
 public:
  // Only DragAxes::Y has a thumb.
  explicit CScrollViewport(DragAxes axes);

  // The scrolled view: at (0, 0) at first, at negative positions while scrolled. It is pulled back
  // when it shrinks or the window grows.
  CView* GetContent() const { return Content_; }
  // Where the thumb is on the screen; empty when there is none.
  gfx::IntRect GetThumbBounds() const;
  // Call it before moving the content by other means.
  void StopGlide() { Scroller_.StopGlide(); }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnNotify(Notification code) override;

 private:
  bool Build() override;
  void FollowContent();
  void PlaceThumb();

  CKineticScroller Scroller_;
  CEventDelegate WindowChanged_;
  CView* Content_ = nullptr;
  CView* Thumb_ = nullptr;
};
