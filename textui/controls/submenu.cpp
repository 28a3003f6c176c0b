#include "textui/controls/submenu.h"

#include "engine/questions/callbacks.h"
#include "textui/app/special_actions.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

namespace {

// It stands in the margin, so that the prompt lines up with the others.
constexpr char16_t kMarker[] = {GEOMETRICSHAPE_RIGHT_TRIANGLE, u' ', 0};

}  // namespace

EFI_STATUS TM_SUBMENU::Draw() {
  WideString prompt = Prompt();
  if (!prompt) return EFI_OUT_OF_RESOURCES;
  // On one row a prompt that does not fit ends one column short of it, in an ellipsis.
  if (Height <= 1 && TextColumns(prompt) > Width) {
    prompt = Ellipsized(prompt, ColumnsLeft(Width, 1));
    if (!prompt) return EFI_OUT_OF_RESOURCES;
  }
  const uint8_t attribute =
      Focused ? Colors_.FocusedPromptForeground | Colors_.FocusedBackground : Ink(EFI_BLUE);
  WriteTextAt(ColumnsLeft(Column, kControlMargin), Row, kMarker, attribute);
  WriteTextInto(Area(), prompt, attribute);
  return EFI_SUCCESS;
}

EFI_STATUS TM_SUBMENU::OnAction(KeyAction action, TM_INPUT_EVENT& /*event*/) {
  if (action != KeyAction::Enter) return EFI_UNSUPPORTED;
  SaveOldValueForCallback(nullptr);
  Report({.Kind = ControlEventKind::GoToPage, .Index = Control.DestinationPage});

  const EFI_STATUS answer = NotifyDriver();
  if (EFI_ERROR(answer) && answer != EFI_UNSUPPORTED) {
    Report({.Kind = ControlEventKind::GoToPage, .Index = Control.PageId});
  } else {
    RunSpecialControlAction(Control);
  }
  return EFI_SUCCESS;
}
