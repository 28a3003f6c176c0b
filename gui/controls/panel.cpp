#include "gui/controls/panel.h"

void CPanel::UpdateVisualState() {
  const bool disabled = GetState() == WidgetState::Disabled;
  if (!disabled && Hovered_) return Looks.Image(Look::Hover).ShowOn(*OverlayView_);
  OverlayView_->SetShowImage(false);
  Looks.Image(disabled ? Look::Disabled : Look::Normal).ShowOn(*ImageView_);
}
