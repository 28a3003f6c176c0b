#include "gui/controls/image_button.h"

namespace {

constexpr Look kPlain = Look::Normal;
constexpr Look kLit = Look::Focused;
constexpr Look kChosen = Look::Hover;
constexpr Look kChosenAndLit = Look::HoverFocused;

}  // namespace

void CImageButton::Activate() {
  ReportIfBound(ControlEvent::Activate);
  UpdateVisualState();
}

void CImageButton::OnClick(const PointerEvent& /*event*/) {
  if (IsEnabled()) Activate();
}

void CImageButton::UpdateVisualState() {
  const Look look = InactiveLook ? Look::Disabled : CurrentLook();
  const bool hovered = look == Look::Hover || look == Look::HoverFocused;
  if (hovered && !Looks.Image(Look::Hover)) return;

  const bool litOverChosen = look == Look::Focused && UseSelectedImages && Looks.Image(kChosen);
  OverlayView_->SetShowImage(litOverChosen);
  if (litOverChosen) Show(kLit, *OverlayView_);

  if (UseSelectedImages) return Show(hovered ? kChosenAndLit : kChosen, *ImageView_);
  Show(hovered || look == Look::Focused ? kLit : kPlain, *ImageView_);
}

// All pictures come from the normal look's package.
void CImageButton::Show(Look picture, CView& view) const {
  LookImage{.Package = Looks.Image(Look::Normal).Package, .Id = Looks.Image(picture).Id}.ShowOn(
      view);
}
