#include "gui/controls/wheel_arranger.h"

#include <algorithm>

#include "gui/controls/control.h"
#include "gui/scale.h"
#include "gui/view.h"

namespace {

// When packing from the bottom right.
constexpr int32_t kRightMargin = 10;
constexpr int32_t kLeftwardGap = 15;

gfx::IntRect AreaOf(const CView& view) {
  return gfx::IntRect::FromSize(view.GetX(), view.GetY(), view.GetWidth(), view.GetHeight());
}

// The children in packing order.
CView* FirstOf(const CView& view, bool backward) {
  return backward ? view.GetLastChild() : view.GetFirstChild();
}
CView* After(const CView& child, bool backward) {
  return backward ? child.GetPrev() : child.GetNext();
}

}  // namespace

void CWheelArranger::SetSpacing(const ContainerSpacing& spacing) {
  StartX_ = ScaleX(spacing.StartX);
  StartY_ = ScaleY(spacing.StartY);
  // A negative gap would never get a child past its obstacle.
  SpacingX_ = std::max(ScaleX(spacing.SpacingX), 0);
  SpacingY_ = std::max(ScaleY(spacing.SpacingY), 0);
}

void CWheelArranger::Arrange(CView& view) {
  for (CView* child = FirstOf(view, FromBottomRight); child;
       child = After(*child, FromBottomRight)) {
    if (!child->ExcludeFromLayout) Place(view, *child);
  }
  Extent_ = MeasureExtent(view);
}

void CWheelArranger::RelinkItems(CView& view) {
  view.SortChildren([](const CView& a, const CView& b) { return a.GetSerial() < b.GetSerial(); });
  view.ArrangeChildren();
}

void CWheelArranger::Place(const CView& view, CView& child) const {
  const int32_t width = child.GetWidth();
  const int32_t height = child.GetHeight();
  int32_t x = FromBottomRight ? view.GetWidth() - width - kRightMargin : StartX_;
  int32_t y = FromBottomRight ? view.GetHeight() - height : StartY_;

  while (const CView* obstacle =
             FindObstacle(view, child, gfx::IntRect::FromSize(x, y, width, height))) {
    const gfx::IntRect taken = AreaOf(*obstacle);
    x = FromBottomRight ? taken.Left - width - kLeftwardGap : taken.Right + SpacingX_;
    if (FromBottomRight ? x < 0 : x + width > view.GetWidth()) {
      x = StartX_;
      y = taken.Bottom + SpacingY_;
    }
  }
  if (x != child.GetX() || y != child.GetY()) child.SetPosition(x, y);
}

// The first view in the way: the fixed ones count before those placed ahead of `child`.
const CView* CWheelArranger::FindObstacle(const CView& view, const CView& child,
                                          const gfx::IntRect& area) const {
  const CView* first = FirstOf(view, FromBottomRight);
  for (const CView* other = first; other; other = After(*other, FromBottomRight)) {
    if (other->ExcludeFromLayout && AreaOf(*other).Intersects(area)) return other;
  }
  for (const CView* other = first; other != &child; other = After(*other, FromBottomRight)) {
    if (AreaOf(*other).Intersects(area)) return other;
  }
  return nullptr;
}

// Only the children before the first hidden one count.
int32_t CWheelArranger::MeasureExtent(const CView& view) const {
  const CView* first = view.GetFirstChild();
  if (!first || !first->GetVisible()) return 0;
  int32_t top = first->GetY();
  int32_t bottom = top;
  for (const CView* child = first; child && child->GetVisible(); child = child->GetNext()) {
    top = std::min(top, child->GetY());
    bottom = std::max(bottom, AreaOf(*child).Bottom);
  }
  return bottom == top ? 0 : bottom - top + 2 * StartY_;
}
