// Shows how much of a task is done, as a bar across the control.
#pragma once

#include <cstdint>

#include "gui/controls/control.h"

class CProgressBar final : public CControl {
 public:
  // With a total of 0, `done` is a percentage.
  void SetProgress(uint32_t done, uint32_t total);
  const CView& GetBar() const { return *Bar_; }

  // A percentage.
  void SetValue(const ControlValue& value) override;
  void SetState(WidgetState state) override;

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;

  CView* Bar_ = nullptr;
  gfx::Color BarColor_ = 0;
};
