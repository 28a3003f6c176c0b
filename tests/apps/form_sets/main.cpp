// Takes the place of the board's loader: builds the tables from the form sets of the real firmware,
// works some of its forms as a user would, and prints what it finds.

#include "board/board.h"
#include "board/forms/publish.h"
#include "engine/expressions/evaluator.h"
#include "engine/form_browser.h"
#include "engine/forms/export.h"
#include "engine/forms/form_sets.h"
#include "engine/hii/protocols.h"
#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/conditions.h"
#include "engine/questions/options.h"
#include "engine/questions/page_values.h"
#include "engine/questions/special_controls.h"
#include "engine/questions/storage.h"
#include "engine/tables/setup_data.h"
#include "engine/tables/tables.h"
#include "engine/upcalls.h"
#include "engine/variables/defaults.h"
#include "forms/board_data.h"
#include "platform/device_path.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "tests/apps/report.h"

namespace {

constinit uint16_t gShownPage = kRootPage;

struct Census {
  size_t Pages = 0;
  size_t BoundPages = 0;
  size_t Controls = 0;
  size_t Conditions = 0;
  size_t FailedConditions = 0;
  size_t UnreadableValues = 0;

  void Count(const SETUP_CONTROL& control) {
    ++Controls;
    for (IfrOp op = InnermostCondition(control); op; op = EnclosingCondition(control, op)) {
      ++Conditions;
      if (!EvaluateExpression(control, op)) ++FailedConditions;
    }
    if (GetControlStorage(control) && SnapshotQuestionValue(control).empty()) ++UnreadableValues;
    FindSpecialControlRecord(control);
    CollectQuestionOptions(control);
  }
};

void ReportFormSet(EFI_HII_HANDLE handle, IfrOp formSet) {
  Census census;
  for (const SETUP_PAGE* page : GetPages()) {
    if (page->HiiHandle != handle) continue;
    ++census.Pages;
    // Pages of the setup data come first in the list.
    if (page->PageId < GetSetupData().Pages.size()) ++census.BoundPages;
    for (const SETUP_CONTROL* control : page->Controls) census.Count(*control);
  }
  size_t forms = 0;
  for (const IfrOp op : formSet.Descendants()) forms += IsForm(op) ? 1 : 0;
  const bool isSetup =
      ReadAt<EFI_GUID>(formSet.Tail<EFI_IFR_FORM_SET>(), 0) == kHiiPlatformSetupFormSetGuid;
  Report(
      "set '%s': setup=%d bound=%d forms=%d pages=%d controls=%d conditions=%d failed=%d "
      "unreadable=%d",
      FetchHiiString(handle, GetTextStringId(formSet)), isSetup,
      census.Pages > 0 && census.BoundPages == census.Pages, forms, census.Pages, census.Controls,
      census.Conditions, census.FailedConditions, census.UnreadableValues);
}

void ReportFormSets() {
  Vector<EFI_HII_HANDLE> handles;
  ListAllPackageLists(handles);
  for (EFI_HII_HANDLE handle : handles) {
    Ref<IfrPackage> package;
    const EFI_STATUS status = ExportFormPackage(handle, package);
    if (package) ReportFormSet(handle, package->First());
    if (!package && status != EFI_NOT_FOUND) Report("refused: %r", status);
  }
}

void ReportCounts(std::string_view moment) {
  size_t listed = 0;
  while (FindAddedFormSet(listed)) ++listed;
  uint16_t count = 0;
  GetCachedValue(kDynamicPageCountVariable, 0, MutableBytesOf(count));
  Report("%a: counted=%d listed=%d", moment, count, listed);
}

bool Says(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view part) {
  return FetchHiiString(handle, id).view().find(part) != std::u16string_view::npos;
}

// As the user does from the list of other drivers' form sets.
void Open(std::u16string_view title) {
  for (size_t row = 0; const SETUP_PAGE* page = FindAddedFormSet(row); ++row) {
    if (Says(page->HiiHandle, page->Title, title)) gShownPage = page->PageId;
  }
}

// In the form set that is shown.
const SETUP_CONTROL* FindControl(std::u16string_view prompt) {
  for (const SETUP_PAGE* page : GetPages()) {
    if (page->HiiHandle != GetPageByIndex(gShownPage)->HiiHandle) continue;
    for (const SETUP_CONTROL* control : page->Controls) {
      if (IsQuestion(control->Question) && Says(control->HiiHandle, control->Prompt, prompt)) {
        return control;
      }
    }
  }
  return nullptr;
}

// Selects a row, gives it a value if it takes one, and lets the main loop make a pass.
void Use(std::u16string_view prompt, std::optional<uint64_t> value = std::nullopt) {
  const SETUP_CONTROL* control = FindControl(prompt);
  if (!control) return Report("missing: %s", prompt);
  gShownPage = control->PageId;
  SaveOldValueForCallback(control);
  if (value) SetControlNumber(*control, *value);
  if (control->IsInteractive()) InvokeQuestionCallback(*control, CallbackRequest::Change);
  ApplyPendingFormSetChanges();
}

void ReportState(std::u16string_view prompt) {
  const SETUP_CONTROL* control = FindControl(prompt);
  if (!control) return Report("%s: absent", prompt);
  Report("%s: state=%d", prompt, EvaluateControlState(*control));
}

void FollowCondition() {
  Open(u"IPv4");
  ReportState(u"Enable DHCP");
  Use(u"Configured", 1);
  ReportState(u"Enable DHCP");
}

// The driver rewrites its form inside the callback.
void AddAndRemoveVlan() {
  Open(u"VLAN");
  Use(u"Enter Configuration Menu");
  Use(u"  VLAN ID", 42);
  Use(u"Add VLAN");
  ReportState(u"VLAN ID:  42");
  Report("shown: %s",
         FetchHiiString(GetPageByIndex(gShownPage)->HiiHandle, GetPageByIndex(gShownPage)->Title));
  Use(u"VLAN ID:  42", 1);
  Use(u"Remove VLAN");
  ReportState(u"VLAN ID:  42");
}

// The network drivers' form sets go and come with the card.
void ReconnectCard() {
  for (EFI_HANDLE handle : LocateAllHandles()) {
    const auto last = DevicePathOf(handle).Last();
    if (last && last->Is(MESSAGING_DEVICE_PATH, MSG_MAC_ADDR_DP)) {
      gBS->DisconnectController(handle, nullptr, nullptr);
    }
  }
  ApplyPendingFormSetChanges();
  ReportCounts("disconnected");
  board::ConnectAllControllers();
  ApplyPendingFormSetChanges();
  ReportCounts("connected");
}

}  // namespace

// The part of the graphical setup.

EFI_STATUS ProcessActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  return request == EFI_BROWSER_ACTION_REQUEST_FORM_APPLY ? SavePageValues(gShownPage)
                                                          : EFI_SUCCESS;
}
uint16_t GetShownFormPage() { return gShownPage; }
void GoToForm(uint16_t pageId) { gShownPage = pageId; }
void DropFormPage(const SETUP_PAGE& /*page*/) {}
void RebindFormPageControls() {}

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  board::ConnectAllControllers();
  board::PublishForms();
  InstallProtocol(&gFormBrowser);
  RemoveOtherFormBrowsers();
  ParseSetupDataHeader(forms::board::kSetupData);

  Report("first build: %r", InitializeVariablesFromDefaults());
  ReleaseDynamicTables();
  Report("second build: %r", InitializeVariablesFromDefaults());
  ReportFormSets();
  ReportCounts("at start");
  FollowCondition();
  AddAndRemoveVlan();
  ReconnectCard();
  FollowCondition();
  Report("done");
  for (;;) DelayMilliseconds(1000);
}
