#include "engine/forms/form_sets.h"

#include "engine/form_browser.h"
#include "engine/forms/binding.h"
#include "engine/forms/export.h"
#include "engine/forms/notifications.h"
#include "engine/forms/package_parser.h"
#include "engine/forms/references.h"
#include "engine/forms/root_page.h"
#include "engine/forms/stores.h"
#include "engine/hii/protocols.h"
#include "engine/questions/refresh.h"
#include "engine/state.h"
#include "engine/tables/assembly.h"
#include "engine/upcalls.h"
#include "engine/variables/cache.h"
#include "platform/scope.h"
#include "platform/variable.h"

constinit uint16_t gAddedFormSetParentPage = kRootPage;

namespace {

struct DYNAMIC_FORM_SET {
  EFI_HII_HANDLE HiiHandle = nullptr;
  Ref<IfrPackage> Package;  // Null while the package list has no forms; they may come back.
  bool IsBound = false;     // Its pages are those of the setup data.
  bool IsCounted = false;   // It was parsed, and counts towards DynamicPageCount.
};

constinit Vector<DYNAMIC_FORM_SET> gDynamicFormSets;
constinit bool gApplyingChanges = false;

DYNAMIC_FORM_SET* FindEntry(EFI_HII_HANDLE handle) {
  auto* entry = std::ranges::find(gDynamicFormSets, handle, &DYNAMIC_FORM_SET::HiiHandle);
  return entry == gDynamicFormSets.end() ? nullptr : entry;
}

template <typename Action>
void ForEachPageOf(EFI_HII_HANDLE handle, Action action) {
  for (SETUP_PAGE* page : GetPages()) {
    if (page->HiiHandle == handle) action(*page);
  }
}

// The board's forms test this count to show one row for each added form set.
void PublishDynamicPageCount() {
  const uint64_t count = std::ranges::count(gDynamicFormSets, true, &DYNAMIC_FORM_SET::IsCounted);
  WriteVariable(u"DynamicPageCount", kDynamicPageCountGuid, kVolatileBootOnly, BytesOf(count));
  RefreshCachedVariable(kDynamicPageCountVariable);
}

// A form set that is refused is no failure of the tables.
EFI_STATUS ParseFormSetIntoTables(DYNAMIC_FORM_SET& entry) {
  const EFI_STATUS status = ParseFormPackage(entry.HiiHandle, entry.Package);
  entry.IsCounted = !EFI_ERROR(status);
  return status == EFI_OUT_OF_RESOURCES ? status : EFI_SUCCESS;
}

// What has to follow any change of the pages.
EFI_STATUS CommitPageList() {
  const EFI_STATUS rootStatus = BuildRootPage();
  const EFI_STATUS indexStatus = IndexQuestions();
  ResolveReferenceTargets();
  return EFI_ERROR(rootStatus) ? rootStatus : indexStatus;
}

EFI_STATUS CollectFormSets() {
  Vector<EFI_HII_HANDLE> all;
  const EFI_STATUS listed = gSendForm ? EFI_SUCCESS : ListAllPackageLists(all);
  if (EFI_ERROR(listed)) return listed;

  for (EFI_HII_HANDLE handle : gSendForm ? gSendForm->Handles : all) {
    if (FindEntry(handle)) continue;
    DYNAMIC_FORM_SET entry{.HiiHandle = handle};
    if (ExportFormPackage(handle, entry.Package) == EFI_OUT_OF_RESOURCES ||
        (entry.Package && !gDynamicFormSets.Append(entry))) {
      return EFI_OUT_OF_RESOURCES;
    }
  }
  return EFI_SUCCESS;
}

// The board's form sets come first, so that its variables have their handles before another
// driver's stores are matched against them.
EFI_STATUS FillTables() {
  for (DYNAMIC_FORM_SET& entry : gDynamicFormSets) {
    const EFI_STATUS status = BindFormPackage(entry.HiiHandle, entry.Package);
    if (status == EFI_OUT_OF_RESOURCES) return status;
    entry.IsBound = !EFI_ERROR(status);
  }
  for (DYNAMIC_FORM_SET& entry : gDynamicFormSets) {
    const EFI_STATUS status = entry.IsBound ? EFI_SUCCESS : ParseFormSetIntoTables(entry);
    if (EFI_ERROR(status)) return status;
  }
  return CommitPageList();
}

void VacateFormSet(DYNAMIC_FORM_SET& entry) {
  CloseRefreshGroups(entry.HiiHandle);
  ForgetFormSetTexts(entry.HiiHandle);
  ForEachPageOf(entry.HiiHandle, VacatePage);
  entry = {.HiiHandle = entry.HiiHandle};
}

// A form set that does not fit into memory is left out as a whole.
void AddDynamicFormSet(DYNAMIC_FORM_SET& entry, const Ref<IfrPackage>& package) {
  const size_t oldCount = GetSetupVariables().size();
  entry.Package = package;
  if (EFI_ERROR(ParseFormSetIntoTables(entry))) VacateFormSet(entry);
  if (EFI_ERROR(GrowValueCaches(entry.HiiHandle, oldCount))) VacateFormSet(entry);
}

// Makes the tables agree with what the database holds for one handle now, whatever steps led there.
// Says whether they changed.
bool ApplyChange(const PENDING_HII_NOTIFICATION& change) {
  EFI_HII_HANDLE handle = change.HiiHandle;
  if (!FindEntry(handle) && (!change.IsNewList || !gDynamicFormSets.Append({handle}))) return false;
  DYNAMIC_FORM_SET& entry = *FindEntry(handle);

  Ref<IfrPackage> package;
  if (ExportFormPackage(handle, package) == EFI_OUT_OF_RESOURCES) return false;
  ForEachPageOf(handle, DropFormPage);
  VacateFormSet(entry);
  if (!package || change.IsNewList) RetireVariables(handle);
  if (package) AddDynamicFormSet(entry, package);
  return true;
}

void ApplyNotifications() {
  const SETUP_PAGE* shown = GetPageByIndex(GetShownFormPage());
  EFI_HII_HANDLE shownHandle = shown ? shown->HiiHandle : nullptr;
  const uint16_t shownForm = shown ? shown->FormId : 0;

  Vector<PENDING_HII_NOTIFICATION> changes = TakePendingNotifications();
  changes.RemoveIf([](const PENDING_HII_NOTIFICATION& change) { return !ApplyChange(change); });
  if (changes.empty()) return;
  CommitPageList();
  PublishDynamicPageCount();

  InvalidateTextPages();
  RebindFormPageControls();
  if (std::ranges::count(changes, shownHandle, &PENDING_HII_NOTIFICATION::HiiHandle) != 0) {
    const SETUP_PAGE* successor = FindPageByHandleAndFormId(shownHandle, shownForm);
    GoToForm(successor ? successor->PageId : gAddedFormSetParentPage);
  }
}

}  // namespace

EFI_STATUS BuildDynamicFormSetTable() {
  ReleaseDynamicTables();
  EFI_STATUS status = GetPages().empty() ? EFI_NOT_READY : LocateHiiProtocols();
  if (!EFI_ERROR(status)) status = StartWatchingFormPackages();
  if (!EFI_ERROR(status)) status = CollectFormSets();
  if (!EFI_ERROR(status)) status = FillTables();
  if (!EFI_ERROR(status)) status = ResizeValueCaches();
  if (EFI_ERROR(status)) {
    ReleaseDynamicTables();
    return status;
  }
  PublishDynamicPageCount();
  return EFI_SUCCESS;
}

void ReleaseDynamicTables() {
  StopWatchingFormPackages();
  CloseAllRefreshGroups();
  ForgetFormSetTexts(nullptr);
  gDynamicFormSets.Clear();
  gAddedFormSetParentPage = kRootPage;
  ResetTables(GetSetupData());
  ResizeValueCaches();
  FreeStoredValueCopy();
}

bool HasPendingFormSetChanges() { return HasPendingNotifications(); }

void ApplyPendingFormSetChanges() {
  if (gInCallback || gApplyingChanges) return;
  const ScopedValue applying{gApplyingChanges, true};
  RefreshSignalledQuestions();
  if (HasPendingNotifications()) ApplyNotifications();
}

std::optional<FormSetTitle> GetFormSetTitleByHandle(EFI_HII_HANDLE handle) {
  const DYNAMIC_FORM_SET* entry = FindEntry(handle);
  if (!entry || !entry->Package) return std::nullopt;
  const auto formSet = entry->Package->First().As<EFI_IFR_FORM_SET>();
  return FormSetTitle{formSet.FormSetTitle, formSet.Help};
}

SETUP_PAGE* FindAddedFormSet(size_t n) {
  for (SETUP_PAGE* page : GetPages()) {
    if (page->IsPresent() && page->Has(kPageAddedByDriver) && n-- == 0) return page;
  }
  return nullptr;
}
