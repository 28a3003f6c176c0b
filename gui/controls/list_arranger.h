// Lines a view's children up, in a column or in a row.
#pragma once

#include <cstdint>

#include "gui/arranger.h"
#include "gui/controls/control.h"

class CListArranger : public CArranger {
 public:
  explicit CListArranger(Axis orientation) : Orientation(orientation) {}

  // Hidden children and those excluded from layout take no place. The other coordinate stays.
  void Arrange(CView& view) override;
  void RelinkItems(CView& view) override;

  // Takes the start offset and the spacing, scaled along the arranger's axis.
  void SetSpacing(const ContainerSpacing& spacing);

  Axis Orientation;
  int32_t StartOffset = 0;
  int32_t Spacing = 0;
};
