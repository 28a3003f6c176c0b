// Packs a view's children first-fit into rows, around those that are excluded from layout.
#pragma once

#include <cstdint>

#include "gfx/geometry.h"
#include "gui/arranger.h"

struct ContainerSpacing;

class CWheelArranger final : public CArranger {
 public:
  void Arrange(CView& view) override;
  void RelinkItems(CView& view) override;

  // Takes the start and the gaps, scaled to the screen.
  void SetSpacing(const ContainerSpacing& spacing);

  // The height that the children took at the last arrangement.
  int32_t GetExtent() const { return Extent_; }

  bool FromBottomRight = false;  // packs leftward from there, the last child first

 private:
  void Place(const CView& view, CView& child) const;
  const CView* FindObstacle(const CView& view, const CView& child, const gfx::IntRect& area) const;
  int32_t MeasureExtent(const CView& view) const;

  int32_t StartX_ = 0;
  int32_t StartY_ = 0;
  int32_t SpacingX_ = 0;
  int32_t SpacingY_ = 0;
  int32_t Extent_ = 0;
};
