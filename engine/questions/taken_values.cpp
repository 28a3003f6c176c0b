#include "engine/questions/taken_values.h"

#include "engine/hii/strings.h"
#include "engine/post_message.h"
#include "engine/questions/callback_value.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/names.h"
#include "engine/status_code.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "platform/format.h"
#include "platform/scope.h"
#include "resources/strings.h"

namespace {

struct TakenValue {
  EFI_HII_HANDLE HiiHandle;
  uint16_t QuestionId;
  SecretBytes Value;
  bool Refused = false;  // When the value was last offered back.
  bool WroteVariables = false;
};

constinit Vector<TakenValue> gTaken;
// The answers to a give-back are no new values taken.
constinit bool gGivingBack = false;
// While a loader may start: the values that drivers were given back in place of the edits.
constinit Vector<TakenValue> gWithheld;
constinit bool gWithholding = false;

// Tables are rebuilt when form sets come and go, so a control is found again by what names it.
const SETUP_CONTROL* FindTakingControl(const TakenValue& taken) {
  for (const SETUP_PAGE* page : GetPages()) {
    if (page->HiiHandle != taken.HiiHandle) continue;
    for (const SETUP_CONTROL* control : page->Controls) {
      if (control->Question && control->QuestionId == taken.QuestionId) return control;
    }
  }
  return nullptr;
}

// A password is told to its driver as a dialogue of its own, and an action or a link holds no
// value.
bool KeepsValueForDriver(const SETUP_CONTROL& control) {
  return control.IsInteractive() && GetControlStorage(control) &&
         !control.Question.Is(EFI_IFR_PASSWORD_OP, EFI_IFR_ACTION_OP) &&
         !control.Question.Is(EFI_IFR_REF_OP);
}

TakenValue* FindTaken(const SETUP_CONTROL& control) {
  for (TakenValue& taken : gTaken) {
    if (taken.HiiHandle == control.HiiHandle && taken.QuestionId == control.QuestionId) {
      return &taken;
    }
  }
  return nullptr;
}

// True when the driver now holds what the cache does.
bool GiveBack(const SETUP_CONTROL& control, const TakenValue& taken) {
  if (SameBytes(SnapshotQuestionValue(control), taken.Value)) return true;
  SaveOldValueForCallback(control, taken.Value);
  const EFI_STATUS status = InvokeQuestionCallback(control, CallbackRequest::Change);
  if (!EFI_ERROR(status)) return true;
  DebugPrint("question %u of a discard kept by its driver: %r\n", control.QuestionId, status);
  return false;
}

void TellOfKeptValues(const WideString& names) {
  if (names.empty()) return;
  ShowNotice(FetchHiiString(Str::ChangesKeptTitle).c_str(),
             Formatted(FetchHiiString(Str::ChangesKeptText).view(), names.c_str()).c_str());
}

// Those that a driver has refused already are left to it, unless `refusedToo`. Returns those that
// the drivers took back, with the value that each now holds.
Vector<TakenValue> GiveBackTaken(bool refusedToo) {
  Vector<TakenValue> pending = std::move(gTaken);
  Vector<TakenValue> givenBack;
  WideString refusing;
  {
    const ScopedValue givingBack{gGivingBack, true};
    for (TakenValue& taken : pending) {
      const SETUP_CONTROL* control = FindTakingControl(taken);
      if (!control) continue;
      if (refusedToo || !taken.Refused) {
        if (GiveBack(*control, taken)) {
          taken.Value = SnapshotQuestionValue(*control);
          if (!givenBack.Append(std::move(taken)))
            DebugPrint("no room to remember a value given back\n");
          continue;
        }
        taken.Refused = true;
        AddSettingName(refusing, *control);
      }
      // What a driver kept, the next discard offers it again.
      if (!gTaken.Append(std::move(taken))) DebugPrint("no room to remember a kept value\n");
    }
  }
  TellOfKeptValues(refusing);
  return givenBack;
}

bool AnyToOffer() {
  return std::ranges::any_of(gTaken, [](const TakenValue& taken) { return !taken.Refused; });
}

// The edits are back in the cache: each driver that was given a value back hears of its edit again.
void RetellWithheld() {
  const Vector<TakenValue> withheld = std::move(gWithheld);
  for (const TakenValue& given : withheld) {
    const SETUP_CONTROL* control = FindTakingControl(given);
    if (!control || SameBytes(SnapshotQuestionValue(*control), given.Value)) continue;
    SaveOldValueForCallback(*control, given.Value);
    const EFI_STATUS status = InvokeQuestionCallback(*control, CallbackRequest::Change);
    if (EFI_ERROR(status))
      DebugPrint("question %u kept its value after a boot: %r\n", control->QuestionId, status);
  }
}

// Puts the stored values in place of the edits in the cache. False, and logged, when they cannot
// be read.
bool ReloadStoredValues() {
  FreeStoredValueCopy();
  const EFI_STATUS status = LoadVariableCache(&gStdDefaultCache);
  if (EFI_ERROR(status)) {
    DebugPrint("the unsaved values that drivers took stay with them: %r\n", status);
  }
  return !EFI_ERROR(status);
}

}  // namespace

void NoteValueTakenByDriver(const SETUP_CONTROL& control, bool wroteVariables) {
  if (gGivingBack || !KeepsValueForDriver(control)) return;
  SecretBytes value = SnapshotQuestionValue(control);
  if (value.empty()) return;
  if (TakenValue* taken = FindTaken(control)) {
    // A driver that wrote a variable for an earlier value may find the same bytes stored already.
    *taken = {control.HiiHandle, control.QuestionId, std::move(value), /*Refused=*/false,
              wroteVariables || taken->WroteVariables};
  } else if (!gTaken.Append({control.HiiHandle, control.QuestionId, std::move(value),
                             /*Refused=*/false, wroteVariables})) {
    DebugPrint("question %u: no room to remember what its driver took\n", control.QuestionId);
  }
}

Vector<HeldValue> ListValuesHeldByDrivers() {
  Vector<HeldValue> held;
  for (const TakenValue& taken : gTaken) {
    const SETUP_CONTROL* control = FindTakingControl(taken);
    if (control && !held.Append({control, taken.Value, taken.WroteVariables})) break;
  }
  return held;
}

void ForgetValuesTakenByDrivers() { gTaken = {}; }

void GiveBackValuesTakenByDrivers() { GiveBackTaken(/*refusedToo=*/true); }

bool GiveBackUnsavedValuesTakenByDrivers() {
  if (AnyToOffer()) {
    // What the drivers keep is still theirs to be given back later.
    if (!ReloadStoredValues()) return false;
    GiveBackTaken(/*refusedToo=*/false);
  }
  ForgetValuesTakenByDrivers();
  return true;
}

UnsavedValuesWithheld::UnsavedValuesWithheld() {
  if (gWithholding || !AnyToOffer()) return;
  // Without room for the edits the drivers must still not act on them, which costs the edits.
  if (const EFI_STATUS status = CopyVariableCache(Edits_, gVariableCache); EFI_ERROR(status)) {
    DebugPrint("the unsaved edits go, so that drivers give up what they took: %r\n", status);
    Failed_ = !GiveBackUnsavedValuesTakenByDrivers();
    return;
  }
  if (!ReloadStoredValues()) {
    Failed_ = true;
    return;
  }
  gWithheld = GiveBackTaken(/*refusedToo=*/false);
  gWithholding = Withheld_ = true;
}

UnsavedValuesWithheld::~UnsavedValuesWithheld() {
  if (!Withheld_) return;
  gVariableCache = std::move(Edits_);
  gWithholding = false;
  RetellWithheld();
}
