// Labels that can be chosen: the rows of a list box, and the same as a widget of its own.
#pragma once

#include <cstddef>

#include "gui/callback.h"
#include "gui/controls/text_label.h"

class CListItem : public CTextLabel {
 public:
  void SetClickHandler(Callback<size_t> handler, size_t index);

  // Shows the focused look. The keyboard focus itself stays with the list.
  void SetHighlighted(bool highlighted);
  bool IsHighlighted() const { return Focused_; }

  // Centres the text in a row of that height, and rounds the corners of its background.
  void SetShape(int32_t height, int32_t cornerRadius);
  // Makes a shaped row taller by each line that its text takes beyond the first.
  void FitShapeToText();

  void UpdateVisualState() override;
  void Activate() override { ClickHandler_(Index_); }
  void OnClick(const PointerEvent& /*event*/) override { Activate(); }

 protected:
  bool Build() override;
  void FinishProperties() override;

 private:
  Callback<size_t> ClickHandler_;
  size_t Index_ = 0;
  int32_t ShapeHeight_ = 0;
};

// Takes the focus itself, and reports Activate.
class CSetupListItem final : public CListItem {
 public:
  void Activate() override { ReportIfBound(ControlEvent::Activate); }
  bool OnKey(KeyAction action) override;
};
