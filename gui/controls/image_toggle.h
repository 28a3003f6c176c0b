// A picture that reports Activate for every click; its owner then gives it the next picture.
#pragma once

#include "gui/controls/control.h"

class CImageToggle final : public CResponsiveControl {
 public:
  void UpdateVisualState() override;

  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Build() override;
  void FinishProperties() override;

  CView* FrontImage_ = nullptr;
};
