// An on/off switch drawn as one picture, with an optional legend on each half.
#pragma once

#include <cstdint>

#include "gui/controls/control.h"

enum class SwitchLegends : uint8_t { None, OnOff, PwmDc };

// Reports Activate with the position asked for, 0 or 1, and PointerOver and PointerLeave. It never
// moves by itself: the owner answers with SetValue.
class CTwoPositionSwitch final : public CResponsiveControl {
 public:
  bool IsOn() const { return On_; }

  // The picture follows at the next change of look or state.
  void SetValue(const ControlValue& value) override;
  CView* GetChildHostView() const override { return Knob_; }
  void Activate() override;
  void UpdateVisualState() override;

  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override { return ActivateOnEnter(action); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;
  void OnHoverBegan(const PointerEvent& event) override;
  void OnHoverEnded(const PointerEvent& event) override;

  void ShowLegends(std::u16string_view on, std::u16string_view off);
  void PlaceLegends();

  CView* Knob_ = nullptr;
  CTextElement* LeftLegend_ = nullptr;
  CTextElement* RightLegend_ = nullptr;
  PerLook<LookImage> OnImages_;
  PerLook<LookImage> OffImages_;
  SwitchLegends Legends_ = SwitchLegends::OnOff;
  bool On_ = false;
  std::u16string_view OnWord_;
  std::u16string_view OffWord_;
};
