// A small white box around a text: the tooltip.
#pragma once

#include <string_view>

#include "gui/element.h"
#include "gui/text_element.h"

class CLabelElement final : public CElement {
 public:
  // Wraps the text at the label's width, and makes the label as high as that needs.
  void SetText(std::u16string_view text);
  std::u16string_view GetText() const { return TextElement_->GetText(); }

  void OnWidthChanged() override;

 private:
  bool Build() override;

  CTextElement* TextElement_ = nullptr;
};
