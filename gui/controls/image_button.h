// A button made only of pictures, with a second set for when it is the chosen one of several.
#pragma once

#include "gui/controls/picture_control.h"

// Reports Activate. The four pictures serve as: plain (the normal look's), lit (the focused
// look's), chosen (the hover look's), and chosen and lit (the hover-while-focused look's).
class CImageButton final : public CPictureControl {
 public:
  void Activate() override;
  void UpdateVisualState() override;

  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override { return ActivateOnEnter(action); }

  // Call UpdateVisualState after changing it.
  bool UseSelectedImages = false;

 private:
  void Show(Look picture, CView& view) const;
};
