// A view's geometry, and the layout that follows from changing it.
#include <algorithm>

#include "gui/application.h"
#include "gui/view.h"
#include "platform/scope.h"

namespace {

// Arranging moves children, which asks for another round; that one normally moves nothing. The
// limit is for arrangers and alignments that contradict each other.
constexpr int kMaxLayoutRounds = 4;

// Up to this many children, laying out at every change costs too little to put it off.
constexpr uint32_t kMaxEagerChildren = 16;

int32_t AlignedPosition(Alignment alignment, int32_t position, int32_t room, int32_t margin) {
  switch (alignment) {
    case Alignment::Start:
      return margin;
    case Alignment::Center:
      return room / 2;
    case Alignment::End:
      return room - margin;
    default:
      return position;
  }
}

// How far a span has to move to lie within the limits; the leading edge wins.
int32_t ShiftInto(int32_t start, int32_t end, int32_t limitStart, int32_t limitEnd) {
  return start < limitStart ? limitStart - start : std::min(limitEnd - end, 0);
}

}  // namespace

constinit int32_t CLayoutBatch::Depth_ = 0;
constinit LinkedList<CView, &CView::BatchLink_> CLayoutBatch::Postponed_;

CLayoutBatch::CLayoutBatch() { ++Depth_; }

CLayoutBatch::~CLayoutBatch() {
  if (--Depth_ == 0) Flush();
}

bool CLayoutBatch::Postpone(CView& view) {
  if (Depth_ == 0 || view.ChildCount_ <= kMaxEagerChildren) return false;
  if (!Postponed_.Contains(view)) Postponed_.PushBack(view);
  return true;
}

void CLayoutBatch::Flush() {
  const ScopedValue outsideBatch{Depth_, 0};
  while (CView* view = Postponed_.Last()) {
    Postponed_.Remove(*view);
    view->RequestLayout(false, false);
  }
}

gfx::IntRect CView::GetBounds() const {
  gfx::IntRect bounds = gfx::IntRect::FromSize(X_, Y_, Width_, Height_);
  for (const CView* view = GetCoordinateParent(); view; view = view->GetCoordinateParent()) {
    bounds = bounds.Offset(view->X_, view->Y_);
  }
  return bounds;
}

gfx::IntRect CView::GetBoundsIn(const gfx::IntRect& parentBounds) const {
  if (Origin_) return GetBounds();
  return gfx::IntRect::FromSize(parentBounds.Left + X_, parentBounds.Top + Y_, Width_, Height_);
}

bool CView::IsOnScreen() const { return GetBounds().Intersects(GetApplication().GetScreenRect()); }

CView* CView::GetCoordinateParent() const {
  return Origin_ && !IgnoreChildOrigin ? Origin_.get() : Parent_;
}

bool CView::SetCoordinateParent(CView* origin) {
  // An older view cannot depend on this one.
  if (origin && origin->Serial_ >= Serial_) return false;
  InvalidateBounds();
  Origin_ = origin;
  if (origin) origin->IsOrigin_ = true;
  InvalidateBounds();
  Invalidate();
  return true;
}

CView* CView::HitTest(int32_t x, int32_t y, bool onlyPointerEnabled) {
  return HitTestIn(Parent_ ? Parent_->GetBounds() : gfx::IntRect{}, x, y, onlyPointerEnabled);
}

CView* CView::HitTestIn(const gfx::IntRect& parentBounds, int32_t x, int32_t y,
                        bool onlyPointerEnabled) {
  const gfx::IntRect bounds = GetBoundsIn(parentBounds);
  const bool inside = bounds.Contains(x, y);
  if (!Visible_ || (ClipChildren_ && !inside)) return nullptr;
  for (CView* child = GetLastChild(); child; child = child->GetPrev()) {
    CView* const hit = child->HitTestIn(bounds, x, y, onlyPointerEnabled);
    if (hit && (hit->PointerEnabled || !onlyPointerEnabled)) return hit;
  }
  return inside ? this : nullptr;
}

void CView::SetX(int32_t x) { Move(X_, x, ViewEvent::XChanged, &CElement::OnXChanged); }

void CView::SetY(int32_t y) { Move(Y_, y, ViewEvent::YChanged, &CElement::OnYChanged); }

void CView::SetWidth(int32_t width) {
  Resize(Width_, width, ViewEvent::WidthChanged, &CElement::OnWidthChanged);
}

void CView::SetHeight(int32_t height) {
  Resize(Height_, height, ViewEvent::HeightChanged, &CElement::OnHeightChanged);
}

void CView::SetPosition(int32_t x, int32_t y) {
  SetX(x);
  SetY(y);
}

void CView::SetSize(int32_t width, int32_t height) {
  SetWidth(width);
  SetHeight(height);
}

void CView::Move(int32_t& coordinate, int32_t value, ViewEvent event, void (CElement::*hook)()) {
  if (coordinate == value) return Forward(hook);

  InvalidateBounds();
  coordinate = value;
  InvalidateBounds();
  if (IsOrigin_) GetApplication().AddDirtyRect(GetApplication().GetScreenRect());
  // What comes onto the screen needs its layers again, and what leaves it gives them up.
  if (Culled_ || !IsOnScreen() || IsOrigin_ || GetFirstChild()) GetUiState().RenderRequested = true;

  SignalDelegates(event);
  Forward(hook);
  if (Parent_) Parent_->Layout(!ExcludeFromLayout);
}

void CView::Resize(int32_t& length, int32_t value, ViewEvent event, void (CElement::*hook)()) {
  const bool changed = length != value;
  if (changed) {
    InvalidateBounds();
    length = value;
    InvalidateBounds();
    Layer_ = {};
    Invalidate();
    SignalDelegates(event);
    ArrangeChildren();
    for (CView& child : Children_) child.Align();
  }
  Align();
  Forward(hook);
  if (KeepInsideClip) MoveIntoClip();
  if (changed && Parent_) Parent_->Layout(true);
}

void CView::SetVisible(bool visible) {
  if (Visible_ == visible) return;
  InvalidateBounds();
  Visible_ = visible;
  InvalidateBounds();
  Invalidate();
  ArrangeChildren();
  if (Parent_) Parent_->RequestLayout(true, Parent_->Arranger_ != nullptr);
}

void CView::SetArranger(CArranger& arranger) {
  Arranger_ = &arranger;
  ArrangeChildren();
}

// Every child that an arranger moves asks for layout again. Such a request is only noted and served
// by the round that is already running, so the stack stays flat however many children there are.
void CView::RequestLayout(bool arrange, bool fit) {
  NeedsArrange_ |= arrange;
  NeedsFit_ |= fit;
  if (!InLayout_ && !Removed_ && !CLayoutBatch::Postpone(*this)) RunLayout();
}

void CView::RunLayout() {
  const ScopedValue running{InLayout_, true};
  for (int round = 0; round < kMaxLayoutRounds && (NeedsArrange_ || NeedsFit_); ++round) {
    if (std::exchange(NeedsArrange_, false)) {
      if (Arranger_) Arranger_->Arrange(*this);
      SignalDelegates(ViewEvent::Arranged);
    }
    // Cleared afterwards: children that only follow the new size must not make it grow again.
    if (NeedsFit_) FitChildren();
    NeedsFit_ = false;
  }
  NeedsArrange_ = false;
}

void CView::FitChildren() {
  if (!AutoSize && !AutoWidth && !AutoHeight) return;
  int32_t right = 0;
  int32_t bottom = 0;
  for (const CView& child : Children_) {
    if (!child.Visible_) continue;
    right = std::max(right, child.X_ + child.Width_);
    bottom = std::max(bottom, child.Y_ + child.Height_);
  }
  if ((AutoSize || AutoWidth) && right != Width_) SetWidth(right + AutoWidthPadding);
  if ((AutoSize || AutoHeight) && bottom != Height_) SetHeight(bottom);
}

void CView::SetHorizontalAlignment(Alignment alignment) {
  HorizontalAlignment_ = alignment;
  Align();
}

void CView::SetVerticalAlignment(Alignment alignment) {
  VerticalAlignment_ = alignment;
  Align();
}

void CView::Align() {
  if (!Parent_) return;
  const int32_t x = AlignedPosition(HorizontalAlignment_, X_, Parent_->Width_ - Width_, MarginX);
  const int32_t y = AlignedPosition(VerticalAlignment_, Y_, Parent_->Height_ - Height_, MarginY);
  if (x != X_) SetX(x);
  if (y != Y_) SetY(y);
}

CView* CView::GetClipAncestor() const {
  for (CView* view = Parent_; view; view = view->Parent_) {
    if (view->ClipChildren_) return view;
  }
  return GetApplication().GetRootView();
}

void CView::MoveIntoClip() {
  const CView* ancestor = GetClipAncestor();
  if (!ancestor) return;
  const gfx::IntRect clip = ancestor->GetBounds();
  const gfx::IntRect own = GetBounds();
  SetPosition(X_ + ShiftInto(own.Left, own.Right, clip.Left, clip.Right),
              Y_ + ShiftInto(own.Top, own.Bottom, clip.Top, clip.Bottom));
}
