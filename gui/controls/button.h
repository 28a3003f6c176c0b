// The push button: a text, an optional icon, and colours and a picture for each look.
#pragma once

#include "gui/controls/captioned_control.h"

// Reports Activate; FocusGained and FocusLost; with Property::ReportHover, PointerOver and
// PointerLeave. With Property::ActivateOnPress a press activates it, not the click.
class CButton : public CCaptionedControl {
 public:
  void Activate() override;

  bool HasPaint() const override { return ShowsBar() || CControl::HasPaint(); }
  void Paint(gfx::Canvas& canvas) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override { return ActivateOnEnter(action); }
  void OnFocusGained() override;
  void OnFocusLost() override;
  void UpdateSelected() override;

 protected:
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void OnHoverBegan(const PointerEvent& event) override;
  void OnHoverEnded(const PointerEvent& event) override;

 private:
  bool ShowsBar() const { return Selected_ && BarColor_ != 0; }
  void ReportHoverEnd();

  gfx::Color BarColor_ = 0;  // underlines the button while it is selected
  bool ActivateOnFocus_ = false;
  bool ActivateOnPress_ = false;
  bool ReportWhenInactive_ = false;
  bool ReportHover_ = false;
};
