// What the engine and the drivers' callbacks ask of the forms of the advanced mode. A program that
// stands in for the graphical setup defines these functions itself, so they keep a file of their
// own.
#include "engine/questions/page_values.h"
#include "engine/upcalls.h"
#include "post/boot/save.h"
#include "setupapp/exit_actions.h"
#include "setupapp/forms/navigation.h"
#include "setupapp/pages/change_log.h"

namespace {

bool ApplyForm() {
  const EFI_STATUS status = SaveAndRecord([] { return SavePageValues(gCurrentFormId); });
  ShowSaveFailure(status);
  return !EFI_ERROR(status);
}

}  // namespace

EFI_STATUS ProcessActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  // Drivers are also called while setup starts and ends, when there is no form to act on.
  if (!gCurrentFormPage) return EFI_SUCCESS;
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
      RunExitAction(ExitAction::ResetWithoutSaving);
      break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
      RunExitAction(ExitAction::SaveAndExit);
      break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
      RunExitAction(ExitAction::ExitWithoutSaving);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      if (ApplyForm()) GoBackFromForm();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      ReloadPageValues(gCurrentFormId);
      GoBackFromForm();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      ApplyForm();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      ReloadPageValues(gCurrentFormId);
      break;
    default:
      break;
  }
  return EFI_SUCCESS;
}

uint16_t GetShownFormPage() { return gCurrentFormId; }

void GoToForm(uint16_t pageId) { ShowFormInPlace(pageId); }

void DropFormPage(const SETUP_PAGE& page) { FreeFormPageRows(page); }

void RebindFormPageControls() {
  if (gCurrentFormPage) ShowFormInPlace(gCurrentFormId);
}
