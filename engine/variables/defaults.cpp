#include "engine/variables/defaults.h"

#include <utility>

#include "engine/forms/form_sets.h"
#include "engine/hooks.h"
#include "engine/questions/access_rights.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/storage.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/upcalls.h"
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
  if (storage && !control.Has(kControlComputedDefault)) CopyDefault(defaults, *storage);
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
  PublishLegacyDeviceCount();
  gChangesPending = true;
  RunHook(HOOK_DEFAULTS_APPLIED);
  ResetTextPage();
}
