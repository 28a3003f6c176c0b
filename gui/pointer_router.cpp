#include "gui/pointer_router.h"

#include <cstdlib>
#include <utility>

#include "gui/focus_manager.h"
#include "gui/image_element.h"

namespace {

constexpr int32_t kClickTolerance = 20;

PointerEvent EventFor(const CView& view, int32_t x, int32_t y, CView* hit) {
  const gfx::IntRect bounds = view.GetBounds();
  return {x - bounds.Left, y - bounds.Top, hit};
}

}  // namespace

CPointerRouter::CPointerRouter() {
  GetUiState().PointerListeners.Add(*this);
  GetFocusManager();  // registers itself for the keys
}

CView* CPointerRouter::HitTest(int32_t x, int32_t y) const {
  return IsActive() ? HitRoot->HitTest(x, y, true) : nullptr;
}

void CPointerRouter::OnMove(int32_t x, int32_t y) {
  CancelClick();
  if (!IsActive()) return;

  const WeakRef<CView> hit = HitTest(x, y);
  if (CView* hovered = HoverView_.get(); hovered && hovered != hit.get()) {
    HoverView_ = nullptr;
    Hovering_ = false;
    hovered->OnPointerLeave(EventFor(*hovered, x, y, hit.get()));
  } else if (!hovered && std::exchange(Hovering_, false)) {
    // The view under the pointer went away, and took no leave: its cursor goes with it.
    ShowCursorImage(kArrowCursorImage);
  }
  if (PressedView_) {
    PressedView_->OnDrag(EventFor(*PressedView_, x, y, hit.get()));
  } else if (hit) {
    HoverView_ = hit;
    Hovering_ = true;
    hit->OnPointerOver(EventFor(*hit, x, y, hit.get()));
  }
}

void CPointerRouter::OnLeftDown(int32_t x, int32_t y) {
  CView* const hit = HitTest(x, y);
  if (!hit) return;
  PressedView_ = hit;
  PressedWithRight_ = false;
  PressPoint_ = {x, y};
  hit->OnPointerDown(EventFor(*hit, x, y, hit));
}

void CPointerRouter::OnLeftUp(int32_t x, int32_t y) {
  const auto press = std::exchange(PressPoint_, std::nullopt);
  if (!IsActive() || !PressedView_ || PressedWithRight_) return;
  const bool isClick = press && std::abs(x - press->X) <= kClickTolerance &&
                       std::abs(y - press->Y) <= kClickTolerance;

  // Every call below may take the pressed view out of the tree, which ends the sequence.
  const WeakRef<CView> pressed = std::exchange(PressedView_, nullptr);
  CView* const hit = HitTest(x, y);
  const PointerEvent event = EventFor(*pressed, x, y, hit);
  CView* const focused = GetFocusManager().GetFocusedView();
  const bool focusElsewhere = focused && focused != pressed.get();

  if (focusElsewhere) focused->OnUpElsewhere(hit ? EventFor(*hit, x, y, hit) : event);
  if (pressed) pressed->OnPointerUp(event);
  if (pressed && isClick && focusElsewhere) GetFocusManager().SetFocus(*pressed);
  if (pressed && isClick) pressed->OnClick(event);
}

// The right button only holds a view, and never takes over or ends a press of the left one.
void CPointerRouter::OnRightDown(int32_t x, int32_t y) {
  if (PressedView_) return;
  PressedView_ = HitTest(x, y);
  PressedWithRight_ = true;
}

void CPointerRouter::OnRightUp(int32_t /*x*/, int32_t /*y*/) {
  if (PressedWithRight_) PressedView_ = nullptr;
}

void CPointerRouter::OnThirdDown(int32_t x, int32_t y) {
  CancelClick();
  if (CView* hit = HitTest(x, y)) hit->OnAuxButton(EventFor(*hit, x, y, hit));
}

CPointerRouter& GetPointerRouter() {
  static CPointerRouter router;
  return router;
}
