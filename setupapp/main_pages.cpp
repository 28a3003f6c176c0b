#include "setupapp/main_pages.h"

#include "engine/form_browser.h"
#include "engine/forms/form_sets.h"
#include "engine/hooks.h"
#include "engine/questions/callbacks.h"
#include "engine/state.h"
#include "engine/variables/access_level.h"
#include "engine/variables/cache.h"
#include "engine/variables/changes.h"
#include "engine/variables/defaults.h"
#include "platform/board_item_control.h"
#include "platform/scope.h"
#include "post/flow/flow_table.h"
#include "post/upcalls.h"
#include "setupapp/display.h"
#include "setupapp/forms/board_forms.h"
#include "setupapp/forms/navigation.h"
#include "setupapp/forms/tabs.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/change_log.h"
#include "setupapp/pages/favourites.h"
#include "setupapp/pages/start_page.h"
#include "setupapp/preferences.h"
#include "setupapp/run.h"

namespace {

EFI_STATUS LoadSettings() {
  const ScopeExit dropStoredValues{FreeStoredValueCopy};
  // The forms show, and a program may read, the level that the password check gave, whatever a
  // program wrote in the variable before it called SendForm.
  PublishAccessLevel();
  SendCallbackToAllQuestions(CallbackRequest::FormOpen);
  EFI_STATUS status = LoadDefaultCaches();
  if (!EFI_ERROR(status)) status = LoadVariableCache(&gStdDefaultCache);
  if (EFI_ERROR(status)) return status;
  SendCallbackToAllQuestions(CallbackRequest::Retrieve);
  RememberSavedLanguage();
  return EFI_SUCCESS;
}

EFI_STATUS StartEngine() {
  gEnterSetup = false;
  BeginSetupEntry();
  EFI_STATUS status = BuildDynamicFormSetTable();
  if (EFI_ERROR(status)) return status;
  gSetupEngineStarted = true;
  status = LoadSettings();
  if (EFI_ERROR(status)) return status;

  RunHook(HOOK_SETUP_ENTRY);
  RunHook(HOOK_SETUP_ENTRY_LATE);
  if (const auto record = FindVariableWithId(kChangeRecordVarStoreId)) {
    SetCachedValue(*record, 0, BytesOf(uint16_t{0}));
  }
  TakeVariableSnapshot();
  return EFI_SUCCESS;
}

// The start page and the favourites are made of the board's own settings, which a run for another
// driver's forms does not have.
void BuildPages() {
  const bool hasBoardForms = FindFormById(BoardForm::Main) != nullptr;
  if (hasBoardForms) InitVyPage();
  BuildAdvancedPages();
  if (hasBoardForms) LoadFavourites();
}

const SETUP_PAGE* FindRequestedPage() {
  const SETUP_PAGE* page =
      gRequestedStartPage && !gSendForm ? GetPageByIndex(*gRequestedStartPage) : nullptr;
  return page && page->IsPresent() ? page : nullptr;
}

uint16_t ChooseFirstPage(const ELEMENT_NODE& firstTab) {
  const SETUP_PAGE* page = FindRequestedPage();
  if (!page) page = FindFormById(BoardForm::Main);
  return page ? page->PageId : firstTab.Descriptor.PageId;
}

}  // namespace

void BuildMainPages() {
  if (const auto items = ReadBoardItemControl()) gBrandIconHidden = items->BrandIconHidden != 0;
  ShowElementPage(gRootNode.get());
  if (!gSetupEngineStarted && !EFI_ERROR(StartEngine())) BuildPages();
  // The password prompt and the drivers may have used the text console.
  RepaintScreen();

  const ELEMENT_NODE* firstTab = GetFirstFormTab();
  if (!firstTab) return QuitSetup();
  SetReturnPage(gAdvancedRoot.get());
  ShowReturnPage();
  OpenFormUnderItsTab(ChooseFirstPage(*firstTab));
  if (gVyPage && OpensOnStartPage() && !FindRequestedPage()) ShowVyPage();
}
