// A setup value as text, with an optional icon beside it and an indicator at the right edge.
#pragma once

#include <cstdint>

#include "gui/controls/button.h"

// The number that comes with a value row's ControlEvent::Activate.
enum class RowActivation : uint32_t {
  Primary = 0,      // a click on the indicator's strip, or Delete
  Alternative = 3,  // the third button anywhere else, or F4
};

// It looks and lays itself out like a button, from which it takes its text, icon and looks, but it
// is not pressed like one, and leaves out a button's own properties (kButtonOnlyProperties).
class CValueRow final : public CButton {
 public:
  void SetValue(const ControlValue& value) override;
  // Reports the alternative activation.
  void Activate() override;
  void UpdateVisualState() override;

  void OnClick(const PointerEvent& event) override;
  void OnAuxButton(const PointerEvent& event) override;
  void OnPointerOver(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnFocusGained() override { CResponsiveControl::OnFocusGained(); }
  void OnFocusLost() override;

 private:
  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;

  bool IsInStrip(const PointerEvent& event) const;
  void ReportActivation(RowActivation activation);

  CView* IndicatorView_ = nullptr;
  uint16_t IndicatorImage_ = 0;
  uint16_t IndicatorHotImage_ = 0;
  bool IndicatorHot_ = false;
};
