// An element that paints a line, a bar or a glowing bar in its view's foreground colour.
#pragma once

#include <cstdint>

#include "gui/element.h"

enum class ShapeKind : uint8_t {
  EdgeLine = 0,  // along the bottom edge, or the right one
  Bar = 1,
  GlowFromRight = 4,
  GlowFromLeft = 5,
  GlowFromCenter = 6,
};

class CShapeElement final : public CElement {
 public:
  bool HasPaint() const override { return true; }
  void Paint(gfx::Canvas& canvas) override;

  ShapeKind Kind = ShapeKind::Bar;
  bool Vertical = false;
};
