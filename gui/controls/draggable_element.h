// The element under every control: a painted frame, an inner view for content, and dragging.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/color.h"
#include "gui/controls/drag_tracker.h"
#include "gui/element.h"
#include "gui/view.h"

// What a press on the element starts; with None it goes to the parent.
enum class DragMode : uint8_t { None, Move, Resize, Kinetic };

class CDraggableElement : public CElement {
 public:
  // The frame's parts are switched by the view's BorderGlow, DrawBorder and FillBackground.
  bool HasPaint() const override;
  void Paint(gfx::Canvas& canvas) override;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  CView* GetInnerView() const { return InnerView_; }

  // Without memory for the trackers the mode stays as it was, and a press goes to the parent.
  void SetDragMode(DragMode mode);
  // The tracker of DragMode::Move; null for an element that has never had a drag mode.
  const CDragTracker* GetDragState() const { return Drag_ ? &Drag_->Move : nullptr; }

 protected:
  bool Build() override;

  // DragMode::Move starts only while this holds.
  virtual bool MayBeMoved() const { return true; }

  // Repaints when they differ from the current ones.
  void SetFrameColors(gfx::Color border, gfx::Color fill);

  CView* InnerView_ = nullptr;  // clips its children
  int32_t InnerInsetX_ = 0;
  int32_t InnerInsetY_ = 0;

  gfx::Color BorderColor_ = gfx::kTransparent;
  gfx::Color FillColor_ = gfx::kTransparent;
  gfx::Color GlowColor_ = gfx::kBlack;
  int32_t CornerRadius_ = 0;
  int32_t FrameInset_ = 3;  // from the view's edges; the room for the glow

 private:
  // Made with the first drag mode: most elements are never dragged, and a page has hundreds.
  struct DragParts final : PoolObject {
    CDragTracker Move;
    CResizeTracker Resize;
    CKineticScroller Scroller;
  };

  DragMode DragMode_ = DragMode::None;
  std::unique_ptr<DragParts> Drag_;
};
