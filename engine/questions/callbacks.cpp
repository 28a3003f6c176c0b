#include "engine/questions/callbacks.h"

#include "engine/forms/export.h"
#include "engine/hii/protocols.h"
#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/access_rights.h"
#include "engine/questions/callback_context.h"
#include "engine/questions/callback_value.h"
#include "engine/questions/storage.h"
#include "engine/questions/taken_values.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/upcalls.h"
#include "platform/variable.h"

namespace {

// Both are for the next callback alone.
constinit SecretBytes gOldValue;
constinit SecretString gPendingText;

struct CallbackResult {
  EFI_STATUS Status = EFI_SUCCESS;
  EFI_BROWSER_ACTION_REQUEST Request = EFI_BROWSER_ACTION_REQUEST_NONE;

  bool Discards() const {
    return Request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD ||
           Request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
  }
};

EFI_BROWSER_ACTION ToBrowserAction(CallbackRequest request) {
  switch (request) {
    case CallbackRequest::Change:
      return EFI_BROWSER_ACTION_CHANGING;
    case CallbackRequest::Retrieve:
      return EFI_BROWSER_ACTION_RETRIEVE;
    case CallbackRequest::FormOpen:
      return EFI_BROWSER_ACTION_FORM_OPEN;
    case CallbackRequest::FormClose:
      return EFI_BROWSER_ACTION_FORM_CLOSE;
    case CallbackRequest::StandardDefault:
      return EFI_BROWSER_ACTION_DEFAULT_STANDARD;
    case CallbackRequest::ManufacturingDefault:
      break;
  }
  return EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
}

CallbackContext ContextOfFormSet(EFI_HII_HANDLE handle) {
  const auto firstBuffer = FindSetupVariable([handle](const SETUP_VARIABLE& variable) {
    return variable.HiiHandle == handle &&
           !variable.Has(kVariableEfiStore | kVariableNameValue | kVariablePrivate);
  });
  return {handle, firstBuffer.value_or(kNoVariable)};
}

CallbackContext ContextOf(const SETUP_CONTROL& control) {
  const SETUP_VARIABLE* variable = GetSetupVariable(control.VariableIndex);
  const bool hasStore = variable && !variable->Has(kVariablePrivate) &&
                        GetQuestionHeader(control.Question).VarStoreId != 0;
  return hasStore ? CallbackContext{control.HiiHandle, control.VariableIndex}
                  : ContextOfFormSet(control.HiiHandle);
}

// The one place that calls a driver's Callback. A driver that fails has requested nothing.
CallbackResult CallConfigAccessCallback(CallbackContext context, EFI_BROWSER_ACTION action,
                                        uint16_t questionId, uint8_t type,
                                        EFI_IFR_TYPE_VALUE* value) {
  const auto* access = FindConfigAccess(context.HiiHandle);
  if (!access || !access->Callback) return {EFI_UNSUPPORTED};
  const DriverCall call{context};
  // The browser's BrowserCallback answers the driver while this is set.
  const ScopedValue loading{gLoadingDefaults, true};
  CallbackResult result;
  result.Status = access->Callback(access, action, questionId, type, value, &result.Request);
  return EFI_ERROR(result.Status) ? CallbackResult{result.Status} : result;
}

CallbackResult Send(const SETUP_CONTROL& control, EFI_BROWSER_ACTION action, CallbackValue& value) {
  return CallConfigAccessCallback(ContextOf(control), action, control.QuestionId, value.Type(),
                                  value.Data());
}

// A driver may keep a value that it hears of in a variable of its own, and nothing of it in its
// store, or in none at all. A store that is a variable is read back by the save instead.
CallbackResult SendAndWatch(const SETUP_CONTROL& control, EFI_BROWSER_ACTION action,
                            CallbackValue& value, bool& wroteVariables) {
  const std::optional<ControlStorage> storage = GetControlStorage(control);
  if (!storage || UsesVariableServices(storage->Variable)) return Send(control, action, value);
  const ByteBuffer before = ReadAllVariables();
  const CallbackResult result = Send(control, action, value);
  if (!before.empty()) {
    const ByteBuffer after = ReadAllVariables();
    wroteVariables = wroteVariables || (!after.empty() && !SameBytes(before, after));
  }
  return result;
}

EFI_STATUS CarryOut(const CallbackResult& result) {
  if (result.Request == EFI_BROWSER_ACTION_REQUEST_NONE) return result.Status;
  return ProcessActionRequest(result.Request);
}

bool Accepts(const CallbackResult& result) {
  return !EFI_ERROR(result.Status) || result.Status == EFI_NOT_FOUND;
}

// Many drivers answer only some actions: EFI_UNSUPPORTED means no opinion, and never a refusal.
bool HasNoOpinion(const CallbackResult& result) { return result.Status == EFI_UNSUPPORTED; }

bool IsDefault(EFI_BROWSER_ACTION action) {
  return action == EFI_BROWSER_ACTION_DEFAULT_STANDARD ||
         action == EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
}

// A driver acts on a value that it hears of: a TPM's form records its operation for the next boot.
bool OffersValue(CallbackRequest request) {
  return request == CallbackRequest::Change || request == CallbackRequest::StandardDefault ||
         request == CallbackRequest::ManufacturingDefault;
}

// The value is stored before the request is carried out, so that an "apply" saves the new one.
EFI_STATUS Exchange(const SETUP_CONTROL& control, EFI_BROWSER_ACTION action, CallbackValue& value,
                    ByteSpan oldValue) {
  const bool isChange =
      action == EFI_BROWSER_ACTION_CHANGING && !control.Question.Is(EFI_IFR_REF_OP);
  bool wroteVariables = false;
  CallbackResult result = isChange ? SendAndWatch(control, action, value, wroteVariables)
                                   : Send(control, action, value);
  // A driver that answers at all, rather than having no opinion, may have acted on the value.
  const bool answered = !EFI_ERROR(result.Status);
  // A driver that answers only CHANGED lets the change go on to it.
  if (isChange && HasNoOpinion(result)) result.Status = EFI_SUCCESS;

  if (Accepts(result) && !result.Discards() && action != EFI_BROWSER_ACTION_FORM_CLOSE) {
    const EFI_STATUS stored = value.Store();
    if (EFI_ERROR(stored)) return stored;
  }
  const EFI_STATUS status = CarryOut(result);
  if (!isChange || EFI_ERROR(status)) {
    if (answered && IsDefault(action) && !EFI_ERROR(status)) NoteValueTakenByDriver(control);
    return status;
  }

  const CallbackResult changed =
      SendAndWatch(control, EFI_BROWSER_ACTION_CHANGED, value, wroteVariables);
  // A driver that refuses the value only now has kept the one it had: so must the page. Where the
  // page cannot, the refusal is not what the caller must hear.
  if (!HasNoOpinion(changed) && !Accepts(changed)) {
    const EFI_STATUS restored = value.Displace(oldValue);
    return EFI_ERROR(restored) ? restored : changed.Status;
  }
  CarryOut(changed);
  if (answered || !EFI_ERROR(changed.Status)) NoteValueTakenByDriver(control, wroteVariables);
  return EFI_SUCCESS;
}

}  // namespace

void SaveOldValueForCallback(const SETUP_CONTROL* control) {
  gOldValue = control && control->IsInteractive() ? SnapshotQuestionValue(*control) : ByteBuffer{};
}

void SaveOldValueForCallback(const SETUP_CONTROL& control, ByteSpan value) {
  gOldValue = {};
  ByteBuffer copy;
  if (control.IsInteractive() && copy.Assign(value)) gOldValue = std::move(copy);
}

void SetPendingCallbackText(const SETUP_CONTROL* control, std::u16string_view text) {
  gPendingText = {};
  if (!control || !control->IsInteractive()) return;
  gPendingText = WideString::Copy(text.substr(0, GetQuestionMaximum(control->Question)));
}

EFI_STATUS InvokeQuestionCallback(const SETUP_CONTROL& control, CallbackRequest request) {
  const SecretBytes oldValue = std::move(gOldValue);
  SecretString pendingText = std::move(gPendingText);
  if (!GetHiiDriverHandle(control.HiiHandle)) return EFI_SUCCESS;

  // Carrying out a request may rebuild the row that holds the caller's control.
  const SETUP_CONTROL question = control;  // NOLINT(performance-unnecessary-copy-initialization)
  CallbackValue value{question};
  if (request != CallbackRequest::FormOpen) {
    EFI_STATUS status = value.Load(std::move(pendingText));
    if (!EFI_ERROR(status)) status = value.Displace(oldValue);
    if (EFI_ERROR(status)) return status;
  }
  // The cache holds the old value again, and the driver hears nothing of the new one.
  if (OffersValue(request) && !MayUseControl(question)) return EFI_ACCESS_DENIED;
  return Exchange(question, ToBrowserAction(request), value, oldValue);
}

void SendCallbackToAllQuestions(CallbackRequest request) {
  const ScopedValue loading{gLoadingDefaults, true};
  SaveOldValueForCallback(nullptr);
  SetPendingCallbackText(nullptr);
  for (const SETUP_PAGE* page : GetPages()) {
    if (!page->IsPresent()) continue;
    for (const SETUP_CONTROL* control : page->Controls) {
      if (control->IsInteractive()) InvokeQuestionCallback(*control, request);
    }
  }
}

EFI_STATUS CallQuestionIdCallback(const SETUP_CONTROL& control) {
  if (!MayUseControl(control)) return EFI_ACCESS_DENIED;
  EFI_IFR_TYPE_VALUE value{.ref = {}};
  value.string = GetPromptStringId(control.Question);
  return CarryOut(CallConfigAccessCallback(ContextOf(control), EFI_BROWSER_ACTION_CHANGING,
                                           control.QuestionId, EFI_IFR_TYPE_OTHER, &value));
}

EFI_STATUS SendChangedCallback(EFI_HII_HANDLE handle, uint16_t questionId, uint64_t value) {
  if (!FindConfigAccess(handle)) return EFI_UNSUPPORTED;
  EFI_IFR_TYPE_VALUE argument{.ref = {}};
  argument.u64 = value;
  CallConfigAccessCallback(ContextOfFormSet(handle), EFI_BROWSER_ACTION_CHANGED, questionId,
                           EFI_IFR_TYPE_NUM_SIZE_64, &argument);
  return EFI_SUCCESS;
}

EFI_STATUS RouteActionConfig(const SETUP_CONTROL& control) {
  if (!control.Question) return EFI_UNSUPPORTED;
  if (!MayUseControl(control)) return EFI_ACCESS_DENIED;
  const EFI_STRING_ID id = control.Question.As<EFI_IFR_ACTION>().QuestionConfig;
  if (!control.Question.Is(EFI_IFR_ACTION_OP) || id == 0 || id == kNoStringId) return EFI_SUCCESS;
  const WideString configuration = FetchHiiString(control.HiiHandle, id);
  if (configuration.empty()) return EFI_SUCCESS;

  const DriverCall call{ContextOf(control)};
  const char16_t* progress = nullptr;
  return gHiiConfigRouting->RouteConfig(gHiiConfigRouting, configuration.c_str(), &progress);
}
