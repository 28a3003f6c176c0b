// What the panel and the image button share: a picture, and an overlay on top of it.
#pragma once

#include "gui/controls/control.h"

class CPictureControl : public CResponsiveControl {
 public:
  CView* GetChildHostView() const override { return ImageView_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  bool Build() override;
  void FinishProperties() override;

  CView* ImageView_ = nullptr;
  CView* OverlayView_ = nullptr;
};
