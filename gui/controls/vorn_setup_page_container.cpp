#include "gui/controls/vorn_setup_page_container.h"

#include "gui/controls/horizontal_list_container.h"

void CVornSetupPageContainer::OnNotify(Notification code) {
  switch (code) {
    case Notification::KeyLeft:
    case Notification::KeyRight:
      return PassToTabs(DirectionOf(code));
    case Notification::KeyTab:
      return GetView()->PostNotifyUp(code);
    case Notification::FocusGained:
      RememberFocusChild();
      GetView()->AdvanceSelection();
      return ReportFocusedControl();
    default:
      return;
  }
}

void CVornSetupPageContainer::PassToTabs(Direction way) {
  for (CView* child = GetView()->GetFirstChild(); child; child = child->GetNext()) {
    auto* tabs = child->GetControllerAs<CHorizontalListContainer>();
    if (!tabs) continue;
    // Not through OnKey: a row that does not wrap would hand Left straight back.
    tabs->MoveFocus(way);
    return;
  }
}

// Only a focus inside one of the pages is worth returning to.
void CVornSetupPageContainer::ReportFocusedControl() {
  const CView* view = GetView()->GetChainNext();
  if (!view || !view->GetControllerAs<CPageContainer>()) return;
  while (view->GetChainNext()) view = view->GetChainNext();
  if (const CControl* control = CControl::Of(view)) {
    Report(ControlEvent::FocusMoved, ControlValue::OfControl(control->GetId()));
  }
}
