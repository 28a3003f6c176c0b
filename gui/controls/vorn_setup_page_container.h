// The frame of the advanced mode: Left and Right from anywhere inside it go to its row of tabs.
#pragma once

#include "gui/controls/page_container.h"

// Reports FocusMoved.
class CVornSetupPageContainer final : public CPageContainer {
 public:
  static constexpr OwnerTag kOwnerTag{"CVornSetupPageContainer"};

  CVornSetupPageContainer() { SetOwner(&kOwnerTag); }

  bool OnKey(KeyAction /*action*/) override { return false; }
  void OnNotify(Notification code) override;

 private:
  void PassToTabs(Direction way);
  void ReportFocusedControl();
};
