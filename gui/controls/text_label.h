// Shows a value as text, and can take its size from that text.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/controls/control.h"

// Reports CaptionClicked.
class CTextLabel : public CResponsiveControl {
 public:
  void SetText(std::u16string_view text);
  CTextElement& GetText() const { return *Text_; }

  void SetValue(const ControlValue& value) override;
  CView* GetChildHostView() const override;
  void UpdateVisualState() override;

  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;

 private:
  CTextElement* Text_ = nullptr;
  int32_t FixedHeight_ = 0;  // with automatic height: the least height of a label with text
};
