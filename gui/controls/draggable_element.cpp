/*
 * Paints a rounded frame with glow, border and fill, sizes an inner view for content, and turns
 * presses into drags. The current drag mode routes a press either to one of three trackers, which
 * share this view as their target, or up to the parent. The release ends the trackers and, in some
 * modes, travels on to the parent as well. Build has to succeed before the first size change,
 * because the size handlers write to the inner view.
 */
#include "gui/controls/draggable_element.h"

#include "gfx/canvas.h"

namespace {

// The glow ends this far inside the view.
constexpr int32_t kGlowClearance = 2;

}  // namespace

bool CDraggableElement::Build() {
  InnerView_ = CView::Create(GetView());
  if (!InnerView_) return false;
  InnerView_->SetClipChildren(true);
  GetView()->HasContent = true;
  return true;
}

// The trackers stay allocated when the mode returns to None, so a release can still end a drag
// that began under the earlier mode.
void CDraggableElement::SetDragMode(DragMode mode) {
  if (mode != DragMode::None && !Drag_) {
    Drag_ = MakeUnique<DragParts>();
    if (!Drag_) return;
    Drag_->Move.Target = Drag_->Resize.Target = Drag_->Scroller.Tracker.Target = GetView();
  }
  DragMode_ = mode;
}

bool CDraggableElement::HasPaint() const {
  const CView& view = *GetView();
  return view.GetBorderGlow() || view.GetDrawBorder() || view.GetFillBackground();
}

void CDraggableElement::Paint(gfx::Canvas& canvas) {
  const CView& view = *GetView();
  // A negative outset shrinks the rectangle: with the default inset of 3, a 100 by 40 view gets a
  // frame from (3, 3) to (97, 37), and the glow's blur is 3 - 2 = 1.
  const gfx::Rect frame =
      gfx::ToRect(gfx::IntRect{0, 0, view.GetWidth(), view.GetHeight()}.Outset(-FrameInset_));
  const auto draw = [&](const gfx::Paint& paint) {
    canvas.DrawRoundRect(frame, static_cast<float>(CornerRadius_), paint);
  };

  if (view.GetBorderGlow()) {
    const gfx::Blur glow{static_cast<float>(FrameInset_ - kGlowClearance), gfx::BlurStyle::Outer};
    draw({.Color = GlowColor_, .AntiAlias = true, .Blur = glow});
  }
  // The border runs along the frame's edge, and the fill, drawn over it, leaves its outer half.
  if (view.GetDrawBorder()) {
    draw({.Color = BorderColor_,
          .Style = gfx::PaintStyle::Stroke,
          .StrokeWidth = 1,
          .AntiAlias = true});
  }
  if (view.GetFillBackground()) draw({.Color = FillColor_, .AntiAlias = true});
}

void CDraggableElement::OnPointerDown(const PointerEvent& event) {
  switch (DragMode_) {
    case DragMode::None:
      return CElement::OnPointerDown(event);
    case DragMode::Move:
      if (!MayBeMoved()) return CElement::OnPointerDown(event);
      // Raising comes before the drag starts, because CFanCurveArranger takes its points' last
      // sibling for the dragged one.
      GetView()->BringToFront();
      if (CView* parent = GetView()->GetParent(); parent && parent->GetArranger()) {
        parent->GetArranger()->OnChildDragStarted(*GetView());
      }
      return Drag_->Move.Start();
    case DragMode::Resize:
      return Drag_->Resize.Start();
    case DragMode::Kinetic:
      return Drag_->Scroller.Start();
  }
}

// All trackers end, since the mode may have changed during the drag.
void CDraggableElement::OnPointerUp(const PointerEvent& event) {
  if (Drag_) {
    Drag_->Move.End();
    Drag_->Resize.End();
    Drag_->Scroller.End();
  }
  // A container wants to know when one of its children has been dropped.
  if (DragMode_ == DragMode::None || DragMode_ == DragMode::Move) CElement::OnPointerUp(event);
}

void CDraggableElement::OnWidthChanged() {
  InnerView_->SetWidth(GetView()->GetWidth() - 2 * InnerInsetX_);
}

void CDraggableElement::OnHeightChanged() {
  InnerView_->SetHeight(GetView()->GetHeight() - 2 * InnerInsetY_);
}

void CDraggableElement::SetFrameColors(gfx::Color border, gfx::Color fill) {
  if (border == BorderColor_ && fill == FillColor_) return;
  BorderColor_ = border;
  FillColor_ = fill;
  GetView()->Invalidate();
}
