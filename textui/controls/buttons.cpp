#include "textui/controls/buttons.h"

#include "engine/questions/callbacks.h"
#include "engine/questions/page_values.h"
#include "engine/questions/special_controls.h"
#include "engine/state.h"

namespace {

// A SUPPRESS_IF that compares with this marks an action whose driver keeps its prompt up to date.
constexpr uint16_t kLivePromptCondition = 11;

}  // namespace

EFI_STATUS TM_BUTTON::Draw() {
  WriteTextInto(Area(), Prompt(), FocusAttribute(Focused));
  return EFI_SUCCESS;
}

EFI_STATUS TM_BUTTON::OnAction(KeyAction action, TM_INPUT_EVENT& /*event*/) {
  return action == KeyAction::Enter && !IsReadOnly() ? Activate() : EFI_UNSUPPORTED;
}

EFI_STATUS TM_LABEL::Activate() {
  Report({.Kind = ControlEventKind::Chosen});
  return EFI_SUCCESS;
}

EFI_STATUS TM_ACTION::Activate() {
  if (Control.Has(kControlResetRequired)) gChangesPending = true;
  RouteActionConfig(Control);
  SaveOldValueForCallback(nullptr);
  NotifyDriver();
  return EFI_SUCCESS;
}

EFI_STATUS TM_ACTION::OnTick() {
  if (!IsRefreshDue()) return EFI_UNSUPPORTED;
  const bool isLive =
      Control.IsInteractive() && GetSuppressConditionValue(Control) == kLivePromptCondition;
  return isLive ? CallQuestionIdCallback(Control) : EFI_SUCCESS;
}

EFI_STATUS TM_RESET_BUTTON::Activate() {
  if (!Control.Question.Is(EFI_IFR_RESET_BUTTON_OP)) return EFI_UNSUPPORTED;
  return LoadPageDefaultsById(Control, Control.Question.As<EFI_IFR_RESET_BUTTON>().DefaultId);
}
