#include "engine/variables/changes.h"

#include "engine/boot_options.h"
#include "engine/hii/languages.h"
#include "engine/hooks.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/taken_values.h"
#include "engine/state.h"
#include "engine/upcalls.h"
#include "engine/variables/cache.h"
#include "platform/protocol.h"
#include "resources/strings.h"

namespace {

constexpr Confirmation kConfirmDiscard{Str::LoadPreviousValuesTitle, Str::LoadPreviousValuesPrompt};
constexpr Confirmation kConfirmExit{Str::ExitWithoutSavingTitle, Str::ExitWithoutSavingPrompt};
constexpr Confirmation kConfirmSave{Str::SaveAndResetTitle, Str::SaveAndResetPrompt};

constinit AsciiString gSavedLanguage;

EFI_STATUS RestoreSavedLanguage() {
  if (!gSavedLanguage || gSavedLanguage == GetPlatformLangCached(true)) return EFI_SUCCESS;
  return WriteVariableByIndex(kLanguageVariable, TerminatedBytes(gSavedLanguage));
}

}  // namespace

void RememberSavedLanguage() { gSavedLanguage = AsciiString::Copy(GetPlatformLangCached(true)); }

EFI_STATUS DiscardChanges(bool ask) {
  if (ask && !ConfirmWithUser(kConfirmDiscard)) return EFI_ABORTED;

  // A variable that has never been saved goes back to its defaults, as it was when setup began.
  FreeStoredValueCopy();
  EFI_STATUS status = LoadVariableCache(&gStdDefaultCache);
  if (EFI_ERROR(status)) return status;
  status = RestoreSavedLanguage();
  // Some drivers acted on an edit when they were told of it, and must hear of its end.
  GiveBackValuesTakenByDrivers();

  RunHook(HOOK_CHANGES_DISCARDED);
  PublishLegacyDeviceCount();
  gChangesPending = gChangesPending && gChangesSaved;
  SendCallbackToAllQuestions(CallbackRequest::Retrieve);
  ResetTextPage();
  NotifyProtocolListeners(kChangesDiscardedGuid);
  return status;
}

bool DiscardChangesAndExit() {
  if (!ConfirmWithUser(kConfirmExit)) return false;
  gChangesPending = gChangesPending && gChangesSaved;
  DiscardChanges();
  gChangesSaved = false;
  return true;
}

bool SaveConfiguration() {
  if (!SaveChangesWithConfirm(&kConfirmSave)) return false;
  gChangesSaved = true;
  gChangesPending = true;
  return true;
}
