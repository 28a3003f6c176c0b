// The push button: a text, an optional icon, and colours and a picture for each look.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/controls/control.h"

enum class IconLayout : uint8_t { TextOnly, IconThenText, TextThenIcon, IconAboveText };

// Reports Activate; FocusGained and FocusLost; with Property::ReportHover, PointerOver and
// PointerLeave.
class CButton : public CResponsiveControl {
 public:
  // Shows a text and lays the button out around it.
  void SetCaption(std::u16string_view text);
  CTextElement& GetLabel() const { return *Label_; }

  void SetValue(const ControlValue& value) override;
  CView* GetChildHostView() const override { return TextView_; }
  void Activate() override;
  void UpdateVisualState() override;

  bool HasPaint() const override { return ShowsBar() || CControl::HasPaint(); }
  void Paint(gfx::Canvas& canvas) override;
  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override { return ActivateOnEnter(action); }
  void OnFocusGained() override;
  void OnFocusLost() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void UpdateSelected() override;

 protected:
  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;
  void OnHoverBegan(const PointerEvent& event) override;
  void OnHoverEnded(const PointerEvent& event) override;

 private:
  void ApplyLayoutProperty(const PROPERTY_ITEM& item);
  CView* MakeIconView();
  bool HasIcon() const;
  bool ShowsBar() const { return Selected_ && BarColor_ != 0; }
  void ShowTextAlone(std::u16string_view text);
  void ShowTextBesideIcon(std::u16string_view text);
  void ShowTextBelowIcon(std::u16string_view text);
  void ShowBackdrop(Look look, bool onlySelected);
  void ReportHoverEnd();

  CView* IconView_ = nullptr;  // null until the button has an icon layout or an icon size
  CView* TextView_ = nullptr;  // holds the label, and shows the look's picture
  CTextElement* Label_ = nullptr;

  IconLayout Layout_ = IconLayout::TextOnly;
  int32_t NominalWidth_ = 200;
  int32_t Inset_ = 0;        // at both ends of an icon and its text
  gfx::Color BarColor_ = 0;  // underlines the button while it is selected
  gfx::Color LabelBackground_ = 0;
  gfx::Color LabelBackgroundFocused_ = 0;
  bool ActivateOnFocus_ = false;
  bool ReportWhenInactive_ = false;
  bool ReportHover_ = false;
};
