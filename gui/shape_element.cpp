/*
 * Paints one rectangle in the view's foreground colour, or in a gradient that starts from it. Kind
 * adjusts the area or the gradient before the single DrawRect at the end.
 */
#include "gui/shape_element.h"

#include "gui/view.h"

void CShapeElement::Paint(gfx::Canvas& canvas) {
  const CView& view = *GetView();
  const gfx::Color color = view.GetForegroundColor();
  gfx::IntRect area{0, 0, view.GetWidth(), view.GetHeight()};
  gfx::Paint paint{.Color = color};
  const auto glow = [&](int32_t x, int32_t radius, gfx::Color outer) {
    const int32_t y = area.Height() / 2;
    paint.Gradient = {
        {static_cast<float>(x), static_cast<float>(y)}, static_cast<float>(radius), color, outer};
  };

  switch (Kind) {
    case ShapeKind::EdgeLine:
      // Shifts the rectangle without shrinking it: a vertical line in a view 100 wide starts at x
      // = 99, so only its first column lies inside the view.
      area = Vertical ? area.Offset(area.Width() - 1, 0) : area.Offset(0, area.Height() - 1);
      break;
    case ShapeKind::Bar:
      break;
    case ShapeKind::GlowFromRight:
      glow(area.Width(), area.Width(), gfx::kTransparent);
      break;
    case ShapeKind::GlowFromLeft:
      glow(0, area.Width(), gfx::WithAlpha(color, 0));
      break;
    case ShapeKind::GlowFromCenter:
      glow(area.Width() / 2, area.Width() / 2, gfx::kTransparent);
      break;
  }
  canvas.DrawRect(gfx::ToRect(area), paint);
}
