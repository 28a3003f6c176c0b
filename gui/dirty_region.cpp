#include "gui/dirty_region.h"

void CDirtyRegion::Add(const gfx::IntRect& rect, const gfx::IntRect& screen) {
  gfx::IntRect merged = rect.Intersection(screen);
  if (merged.IsEmpty()) return;

  for (size_t i = 0; i < Count_;) {
    if (!Rects_[i].Intersects(merged)) {
      ++i;
      continue;
    }
    merged = merged.Union(Rects_[i]);
    Rects_[i] = Rects_[--Count_];
    i = 0;  // having grown, it may touch rectangles that it missed before
  }

  if (Count_ == kMaxRects) {
    Clear();
    merged = screen;
  }
  Rects_[Count_++] = merged;
}
