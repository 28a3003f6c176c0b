#include "gui/controls/panel.h"

void CPanel::UpdateVisualState() {
  const bool disabled = GetState() == WidgetState::Disabled;
  if (!disabled && Hovered_) return Looks.Image(Look::Hover).ShowOn(*OverlayView_);
  OverlayView_->SetShowImage(false);
  const bool faded = disabled && !Looks.Image(Look::Disabled);
  ImageView_->SetAlpha(faded ? kDisabledImageAlpha : gfx::kOpaque);
  Looks.Image(disabled && !faded ? Look::Disabled : Look::Normal).ShowOn(*ImageView_);
}
