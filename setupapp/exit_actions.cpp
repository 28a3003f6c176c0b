#include "setupapp/exit_actions.h"

#include "engine/hii/strings.h"
#include "engine/hooks.h"
#include "engine/post_message.h"
#include "engine/questions/access_rights.h"
#include "engine/state.h"
#include "engine/variables/cache.h"
#include "engine/variables/changes.h"
#include "engine/variables/snapshot.h"
#include "gui/busy_pointer.h"
#include "gui/upcalls.h"
#include "platform/format.h"
#include "post/boot/save.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/pages/change_log.h"
#include "setupapp/pages/favourites.h"
#include "setupapp/pages/front_page.h"
#include "setupapp/pages/start_page.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/popups/saving_notice.h"
#include "setupapp/run.h"
#include "setupapp/upcalls.h"

namespace {

// Drivers were called on the way, and may have written to the console.
void ShowNewValues() {
  RefreshMainPages();
  RepaintScreen();
}

bool Save() {
  EFI_STATUS status = EFI_SUCCESS;
  {
    // On a store that is nearly full, one write can take the firmware most of a minute. The save
    // puts up its own notice once nothing can stop it any more.
    const BusyPointer busy;
    status = SaveAndRecord(SaveChanges);
  }
  // Even a save that failed has written what it could, which no discard takes back.
  if (status != EFI_ABORTED) gChangesSaved = true;
  ShowSaveFailure(status);
  return !EFI_ERROR(status);
}

void DiscardForGood() {
  DiscardChanges();
  gChangesSaved = false;
}

void SaveAndExit() {
  if (SaveSettingsForExit()) QuitSetup();
}

void SaveAndReset() {
  if (!SaveSettingsForExit()) return;
  gChangesPending = true;
  QuitSetup();
}

void ExitWithoutSaving() {
  DiscardForGood();
  QuitSetup();
}

void ResetWithoutSaving() {
  gChangesPending = true;
  gChangesSaved = false;
  QuitSetup();
}

void LeaveSettings() {
  DiscardForGood();
  HideExternalPopupWindow();
  ShowFrontPage();
  ShowNewValues();
}

void SaveSetupValues() {
  Save();
  ShowNewValues();
}

void LoadPreviousValues() {
  DiscardChanges();
  ShowNewValues();
}

void LoadOptimizedDefaults() {
  RunHook(HOOK_LOAD_DEFAULTS, gStdDefaultCache, nullptr);
  ReloadVyPage();
  ShowNewValues();
}

void SaveUserDefaults() {
  ShowSaveFailure(SaveVariableSnapshot());
  RememberSavedLanguage();
}

void RestoreUserDefaults() {
  RestoreVariableSnapshot();
  ShowNewValues();
}

struct EXIT_ACTION_ENTRY {
  ExitAction Code;
  Confirmation Question;
  ConfirmAction OnOk;
};

constexpr EXIT_ACTION_ENTRY kExitActions[] = {
    {ExitAction::SaveAndExit, {Str::SaveAndExitTitle, Str::SaveAndExitPrompt}, SaveAndExit},
    {ExitAction::ExitWithoutSaving,
     {Str::ExitWithoutSavingTitle, Str::ExitWithoutSavingPrompt},
     ExitWithoutSaving},
    {ExitAction::ResetWithoutSaving,
     {Str::ResetWithoutSavingTitle, Str::ResetWithoutSavingPrompt},
     ResetWithoutSaving},
    {ExitAction::SaveSetupValues, {Str::SaveValuesTitle, Str::SaveValuesPrompt}, SaveSetupValues},
    {ExitAction::LoadPreviousValues,
     {Str::LoadPreviousValuesTitle, Str::LoadPreviousValuesPrompt},
     LoadPreviousValues},
    {ExitAction::LoadOptimizedDefaults,
     {Str::LoadOptimizedDefaultsTitle, Str::LoadOptimizedDefaultsPrompt},
     LoadOptimizedDefaults},
    {ExitAction::SaveUserDefaults,
     {Str::SaveUserDefaultsTitle, Str::SaveValuesPrompt},
     SaveUserDefaults},
    {ExitAction::RestoreUserDefaults,
     {Str::RestoreUserDefaultsTitle, Str::RestoreUserDefaultsPrompt},
     RestoreUserDefaults},
};

}  // namespace

void RunExitAction(ExitAction action) {
  // As its item on the Exit page, which shows grey.
  if (!MayRunExitAction(action)) return;
  if (action == ExitAction::OpenFlashUtility) return OpenFlashUpdateUtility();
  if (action == ExitAction::ReviewAndReset) return ShowSaveChangesPage();
  for (const EXIT_ACTION_ENTRY& entry : kExitActions) {
    if (entry.Code == action) AskConfirmation(entry.Question, entry.OnOk);
  }
}

void ConfirmSaveAndReset() {
  AskConfirmation({Str::SaveAndResetTitle, Str::SaveAndResetPrompt}, SaveAndReset);
}

bool MayBootNow(LeaveTarget target) {
  const LeaveVerdict verdict = JudgeLeavingMenus(target);
  if (verdict == LeaveVerdict::SaveFirst) ConfirmSaveAndReset();
  return verdict == LeaveVerdict::Go;
}

bool MayResetNow() {
  switch (JudgeLeavingMenus(LeaveTarget::Reset)) {
    case LeaveVerdict::Go:
      return true;
    case LeaveVerdict::SaveFirst:
      return ShowMessageByIds(Str::SaveAndResetTitle, Str::SaveAndResetPrompt,
                              MessageBoxType::OkCancel) &&
             SaveSettingsForExit();
    case LeaveVerdict::Refused:
      break;
  }
  return false;
}

void ConfirmLeaveSettings() {
  AskConfirmation({Str::ExitWithoutSavingTitle, Str::ExitWithoutSavingPrompt}, LeaveSettings);
}

bool SaveSettingsForExit() {
  CommitVyPage();
  if (!Save()) return false;
  EFI_STATUS status = EFI_SUCCESS;
  {
    const BusyPointer busy;
    const SavingNotice notice;
    status = SaveFavourites();
  }
  // The settings are stored by now, so a list that is not must not keep the user in setup, nor be
  // told as settings that were not saved.
  if (EFI_ERROR(status)) {
    ShowNotice(FetchHiiString(Str::FavouritesSaveFailedTitle).c_str(),
               Formatted(FetchHiiString(Str::FavouritesSaveFailedText).view(), status).c_str());
  }
  return true;
}
