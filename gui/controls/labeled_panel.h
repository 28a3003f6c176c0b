// A panel with one line of white text on it.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/controls/panel.h"

class CLabeledPanel final : public CPanel {
 public:
  // An empty text leaves the label as it is.
  void SetValue(const ControlValue& value) override;
  CTextElement& GetLabel() const { return *Label_; }

 private:
  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;

  CTextElement* Label_ = nullptr;
  // With neither, the label is centred.
  std::optional<int32_t> LabelX_;
  std::optional<int32_t> LabelY_;
};
