#include "gui/controls/scrolling_container.h"

#include <algorithm>

#include "gui/controls/axis_geometry.h"

bool CScrollingContainer::Build() {
  if (!CControl::Build()) return false;
  Viewport_ = CreateElement<CScrollViewport>(InnerView_, Axes_);
  if (!Viewport_) return false;
  Content_ = Viewport_->GetContent();
  return true;
}

void CScrollingContainer::SettleScroll() {
  CLayoutBatch::Flush();
  Viewport_->StopGlide();
  FinishScroll();
}

void CScrollingContainer::ScrollIntoView(const CView& item, Axis axis) {
  if (!item.IsDescendantOf(*Content_)) return;
  for (const ScrollEdge edge : {ScrollEdge::Leading, ScrollEdge::Trailing}) {
    if (SticksOut(item, *InnerView_, axis, edge)) return ScrollToEdge(item, axis, edge);
  }
}

void CScrollingContainer::ScrollToEdge(const CView& item, Axis axis, ScrollEdge edge) {
  const int32_t before =
      axis == Axis::Vertical ? Content_->GetRelativeY(item) : Content_->GetRelativeX(item);
  const int32_t after = LengthOn(axis, *Content_) - before - LengthOn(axis, item);
  const int32_t margin =
      std::min(ScaleOn(axis, Spacing_.Spacing), edge == ScrollEdge::Leading ? before : after);
  AnimateScrollTo(*Content_, item, *InnerView_, margin, axis, edge);
}

CView* CScrollingContainer::FindEndItem(Direction inward) const {
  CView* item = inward == Direction::Forward ? Content_->GetFirstChild() : Content_->GetLastChild();
  while (item && !item->GetVisible()) item = item->GetSibling(inward);
  return item;
}
