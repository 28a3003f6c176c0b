// A horizontal rule across the middle of the control, in its text colour.
#pragma once

#include "gui/controls/control.h"

class CShapeIcon final : public CControl {
 public:
  CView* GetChildHostView() const override { return Shape_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Build() override;
  void FinishProperties() override;

  CView* Shape_ = nullptr;
};
