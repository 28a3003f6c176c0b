#include "engine/variables/defaults.h"

#include <algorithm>
#include <utility>

#include "engine/forms/form_sets.h"
#include "engine/hooks.h"
#include "engine/questions/access_rights.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/storage.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/upcalls.h"
#include "engine/variables/access_level.h"
#include "engine/variables/orders.h"
#include "platform/protocol.h"
#include "platform/scope.h"

namespace {

bool IsPasswordField(const ControlStorage& storage) {
  return storage.Variable == kEngineSettingsVariable && storage.Offset < kPasswordFieldsSize;
}

// Options may have come and gone since the default order was made.
void LoadDefaultOrder(VARIABLE_CACHE_ENTRY& order, ByteSpan wanted,
                      std::span<BOOT_OPTION> options) {
  auto complete = CompleteOrder(wanted, options);
  if (complete && !complete->empty()) order = std::move(*complete);
}

void CopyDefault(const VariableCache& defaults, const ControlStorage& storage) {
  const uint32_t index = storage.Variable;
  if (index >= defaults.size() || index >= gVariableCache.size() ||
      HasVariableRole(index, kRoleKeptByDefaults)) {
    return;
  }
  const ByteSpan whole = defaults[index];
  const auto value = Slice(whole, storage.Offset, storage.Width);
  if (!value) return;

  VARIABLE_CACHE_ENTRY& entry = gVariableCache[index];
  if (index == kBootOrderVariable) {
    LoadDefaultOrder(entry, whole, gBootOptions);
  } else if (index == kDriverOrderVariable) {
    LoadDefaultOrder(entry, whole, gDriverOptions);
  } else if (index == kLegacyDevOrderVariable) {
    if (!entry.Assign(whole)) return;
    SortLegacyDevOrderByBootOrder(entry);
    MarkDisabledLegacyDevices(entry);
  } else {
    WriteDefault(gVariableCache, index, storage.Offset, *value);
  }
}

bool IsLinkedTo(const SETUP_PAGE& page) {
  for (const SETUP_PAGE* other : GetPages()) {
    if (!other->IsPresent()) continue;
    for (const SETUP_CONTROL* control : other->Controls) {
      if (control->IsPageLink() && control->DestinationPage == page.PageId) return true;
    }
  }
  return false;
}

// Its form set opens on it.
bool IsFirstPageOfFormSet(const SETUP_PAGE& page) {
  for (const SETUP_PAGE* other : GetPages()) {
    if (other->HiiHandle == page.HiiHandle) return other == &page;
  }
  return false;
}

// A question that takes no value, chosen to have the driver store what the form holds ("Save
// Changes and Exit").
bool HasCommitQuestion(const SETUP_PAGE& page) {
  return std::ranges::any_of(page.Controls, [](const SETUP_CONTROL* control) {
    return control->IsInteractive() && control->Question.Is(EFI_IFR_TEXT_OP, EFI_IFR_ACTION_OP);
  });
}

// Another driver keeps the values of some forms only in a state that it is not in, such as a form
// of an attempt that does not exist, which no page links to; and those of a form with a commit
// question only when that question is chosen, since it drops what a save routes to it. A defaults
// load gives neither a value that the save would only claim to store.
bool DriverKeepsDefault(const SETUP_CONTROL& control) {
  const std::span<SETUP_PAGE* const> pages = GetPages();
  if (control.PageId >= pages.size()) return true;
  const SETUP_PAGE& page = *pages[control.PageId];
  if (IsBoardPage(page)) return true;
  return (IsFirstPageOfFormSet(page) || IsLinkedTo(page)) && !HasCommitQuestion(page);
}

void LoadControlDefault(const VariableCache& defaults, const SETUP_CONTROL& control) {
  const auto storage = GetControlStorage(control);
  if (!control.Question || (storage && IsPasswordField(*storage)) || !MayUseControl(control)) {
    return;
  }

  // A driver that answers at all has the last word, whether it sets a value or refuses.
  if (control.IsInteractive() &&
      InvokeQuestionCallback(control, CallbackRequest::StandardDefault) != EFI_UNSUPPORTED) {
    return;
  }
  if (storage && !control.Has(kControlComputedDefault) && DriverKeepsDefault(control)) {
    CopyDefault(defaults, *storage);
  }
}

EFI_STATUS CreateEngineSettings() {
  ByteBuffer stored;
  EFI_STATUS status = ReloadCacheEntry(stored, kEngineSettingsVariable);
  if (EFI_ERROR(status) || stored.size() >= sizeof(ENGINE_SETTINGS)) return status;

  ENGINE_SETTINGS settings{};
  CopyBytes(MutableBytesOf(settings), CachedVariable(kEngineSettingsVariable));
  status = WriteVariableByIndex(kEngineSettingsVariable, BytesOf(settings));
  if (EFI_ERROR(status)) return status;
  ReloadCacheEntry(gStdDefaultCache[kEngineSettingsVariable], kEngineSettingsVariable);
  ReloadCacheEntry(gMfgDefaultCache[kEngineSettingsVariable], kEngineSettingsVariable);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS InitializeVariablesFromDefaults() {
  EFI_STATUS status = BuildDynamicFormSetTable();
  if (EFI_ERROR(status)) return status;
  const ScopeExit dropStoredValues{FreeStoredValueCopy};

  SendCallbackToAllQuestions(CallbackRequest::FormOpen);
  status = LoadDefaultCaches();
  if (!EFI_ERROR(status)) status = LoadVariableCache(&gStdDefaultCache);
  if (EFI_ERROR(status)) return status;
  SendCallbackToAllQuestions(CallbackRequest::Retrieve);
  return CreateEngineSettings();
}

void LoadDefaultValues(const VariableCache& defaults, const Confirmation* confirmation) {
  if (confirmation && !ConfirmWithUser(*confirmation)) return;
  {
    const ScopedValue loading{gLoadingDefaults, true};
    for (const SETUP_PAGE* page : GetPages()) {
      for (const SETUP_CONTROL* control : page->Controls) LoadControlDefault(defaults, *control);
    }
    NotifyProtocolListeners(kDefaultsLoadedGuid);
  }
  MirrorAccessLevel();
  PublishLegacyDeviceCount();
  gChangesPending = true;
  RunHook(HOOK_DEFAULTS_APPLIED);
  ResetTextPage();
}
