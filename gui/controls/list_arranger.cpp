#include "gui/controls/list_arranger.h"

#include "gui/controls/axis_geometry.h"

void CListArranger::Arrange(CView& view) {
  int32_t position = StartOffset;
  for (CView& child : view.Children()) {
    if (!child.GetVisible() || child.ExcludeFromLayout) continue;
    SetPositionOn(Orientation, child, position);
    position += LengthOn(Orientation, child) + Spacing;
  }
}

void CListArranger::RelinkItems(CView& view) {
  view.SortChildren([](const CView& a, const CView& b) { return a.GetSerial() < b.GetSerial(); });
  view.ArrangeChildren();
}

void CListArranger::SetSpacing(const ContainerSpacing& spacing) {
  StartOffset = ScaleOn(Orientation, spacing.StartOffset);
  Spacing = ScaleOn(Orientation, spacing.Spacing);
}
