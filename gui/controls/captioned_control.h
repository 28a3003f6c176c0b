// A text with an optional icon beside or above it, and colours, a picture and an icon for each
// look: what a push button and a value row show, each pressed in its own way.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/controls/control.h"

enum class IconLayout : uint8_t { TextOnly, IconThenText, TextThenIcon, IconAboveText };

class CCaptionedControl : public CResponsiveControl {
 public:
  // Shows a text and lays the control out around it.
  void SetCaption(std::u16string_view text);
  CTextElement& GetLabel() const { return *Label_; }

  void SetValue(const ControlValue& value) override;
  CView* GetChildHostView() const override { return TextView_; }
  void UpdateVisualState() override;

  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void UpdateSelected() override;

 protected:
  bool Build() override;
  // The layout of text and icon, the text's inset and its background while focused.
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;
  // A control that has this one as a part is hovered with it.
  void OnHoverBegan(const PointerEvent& event) override;
  void OnHoverEnded(const PointerEvent& event) override;

  CView& TextView() const { return *TextView_; }

  // The label's background in the looks that are not focused; until the properties are finished,
  // 0 takes the label's own.
  gfx::Color LabelBackground_ = 0;

 private:
  CView* MakeIconView();
  bool HasIcon() const;
  void ShowTextAlone(std::u16string_view text);
  void ShowTextBesideIcon(std::u16string_view text);
  void ShowTextBelowIcon(std::u16string_view text);
  void ShowBackdrop(Look look, bool onlySelected);

  CView* IconView_ = nullptr;  // null until the control has an icon layout or an icon size
  CView* TextView_ = nullptr;  // holds the label, and shows the look's picture
  CTextElement* Label_ = nullptr;

  IconLayout Layout_ = IconLayout::TextOnly;
  int32_t NominalWidth_ = 200;
  int32_t Inset_ = 0;  // at both ends of an icon and its text
  gfx::Color LabelBackgroundFocused_ = 0;
};
