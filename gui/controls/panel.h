// A plain area with a colour or a picture, and an optional overlay while the pointer is over it.
#pragma once

#include "gui/controls/picture_control.h"

class CPanel : public CPictureControl {
 public:
  void UpdateVisualState() override;
};
