#include "post/boot/save.h"

#include "engine/hii/strings.h"
#include "engine/hooks.h"
#include "engine/post_message.h"
#include "engine/questions/access_rights.h"
#include "engine/questions/conditions.h"
#include "engine/questions/names.h"
#include "engine/questions/storage.h"
#include "engine/questions/taken_values.h"
#include "engine/state.h"
#include "engine/status_code.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "engine/variables/changes.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_announcements.h"
#include "platform/scope.h"
#include "platform/variable.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/options.h"
#include "post/upcalls.h"
#include "resources/strings.h"
#include "textui/app/application.h"

namespace {

// The first failure of a run of writes that goes on regardless. Each refusal is logged with what
// was refused, since the message that the user sees can name only the first status.
class Outcome {
 public:
  void Note(EFI_STATUS status, std::u16string_view what) {
    if (!EFI_ERROR(status)) return;
    DebugPrint("save: %s refused: %r\n", WideString::Copy(what).c_str(), status);
    if (!EFI_ERROR(Status_)) Status_ = status;
  }
  EFI_STATUS Status() const { return Status_; }

 private:
  EFI_STATUS Status_ = EFI_SUCCESS;
};

void CommitDeletions(const OptionFamily& family, Outcome& outcome) {
  family.Deleted.RemoveIf([&](const DeletedOption& deleted) {
    const EFI_STATUS status =
        DeleteVariable(deleted.Option.VariableName.c_str(), kGlobalVariableGuid);
    outcome.Note(status, deleted.Option.VariableName.c_str());
    return !EFI_ERROR(status);
  });
}

EFI_STATUS WriteAttributes(BOOT_OPTION& option, uint32_t attributes) {
  const char16_t* name = option.VariableName.c_str();
  ByteBuffer variable;
  EFI_STATUS status = GetVariableAlloc(name, kGlobalVariableGuid, variable);
  if (WriteAt(variable, offsetof(LOAD_OPTION_HEADER, Attributes), attributes)) {
    status = UpdateVariable(name, kGlobalVariableGuid, kStoredRuntime, variable);
  }
  // Another driver may have withdrawn the option in the meantime.
  if (EFI_ERROR(status) && status != EFI_NOT_FOUND) return status;
  option.Attributes = attributes;
  return EFI_SUCCESS;
}

// Writes the options that `pending` makes active, or else those that it makes inactive; true when
// each was written. Setup cannot show a hidden option, and so cannot change it.
bool WriteActiveFlags(const OptionFamily& family, const OptionOrder& pending, bool active,
                      Outcome& outcome) {
  bool written = true;
  for (BOOT_OPTION& option : family.Options) {
    if (option.IsHidden() || pending.Contains(option.Number) != active) continue;
    const uint32_t others = option.Attributes & ~BOOT_OPTION::kActive;
    const EFI_STATUS status =
        WriteAttributes(option, active ? others | BOOT_OPTION::kActive : others);
    outcome.Note(status, option.VariableName.c_str());
    written = written && !EFI_ERROR(status);
  }
  return written;
}

// Puts the disabled options in the place of their markers.
void ResolveMarkers(const OptionFamily& family, OptionOrder& order) {
  for (const BOOT_OPTION& option : family.Options) {
    const auto slot = order.IndexOf(family.Marker);
    if (slot && !option.IsHidden() && !order.Contains(option.Number)) order[*slot] = option.Number;
  }
  order.RemoveIf([&](uint16_t number) { return number == family.Marker; });
}

// Options are enabled before any is taken away, so that a save that fails or loses its power half
// way leaves something to boot.
void SaveOptions(const OptionFamily& family, Outcome& outcome) {
  auto order = ParseOptionOrder(CachedVariable(family.OrderVariable));
  if (!order) return outcome.Note(EFI_OUT_OF_RESOURCES, family.OrderName);
  // An order that never reached the cache says nothing about the options.
  if (order->empty() && !family.Options.empty()) return CommitDeletions(family, outcome);
  order->Truncate(family.Options.size());

  if (WriteActiveFlags(family, *order, true, outcome)) {
    WriteActiveFlags(family, *order, false, outcome);
    CommitDeletions(family, outcome);
  }
  ResolveMarkers(family, *order);
  if (&family == &kBootFamily &&
      !SameBytes(AsBytes(*order), ReadVariableToPool(family.OrderName, kGlobalVariableGuid))) {
    NotifyProtocolListeners(kBootOrderChangedGuid);
  }
  outcome.Note(WriteOptionOrder(family.OrderName, *order), family.OrderName);
}

void SaveOrders(Outcome& outcome) {
  if (!gAllOptionsLoaded || gVariableCache.size() <= kDriverOrderVariable) return;
  SaveOptions(kBootFamily, outcome);
  outcome.Note(WriteLegacyDevOrder(gVariableCache[kLegacyDevOrderVariable]), u"LegacyDevOrder");
  SaveOptions(kDriverFamily, outcome);
  PublishOptionCounts();
}

// A store that is nearly full may refuse a write that it has carried out, as room is made while it
// writes: what the store holds afterwards is the answer.
EFI_STATUS WriteWithCheck(uint32_t index) {
  const EFI_STATUS status = WriteVariableByIndex(index, CachedVariable(index));
  if (!EFI_ERROR(status) || !SameBytes(CachedVariable(index), ReadVariableByIndex(index))) {
    return status;
  }
  DebugPrint("save: %s stored, though the store said %r\n", GetSetupVariable(index)->Name, status);
  RefreshCachedVariable(index);
  return EFI_SUCCESS;
}

// The prompts of the last save's settings that their stores refused, one a line.
constinit WideString gRefusedSettings;

// A read-only question is no setting that the user changed, whatever its driver shows in it.
bool DiffersFromStore(const SETUP_CONTROL& control, uint32_t index, ByteSpan stored) {
  const std::optional<ControlStorage> storage = GetControlStorage(control);
  if (!control.Question || control.Has(kControlReadOnly) || !storage ||
      storage->Variable != index) {
    return false;
  }
  const auto pending = Slice(CachedVariable(index), storage->Offset, storage->Width);
  const auto held = Slice(stored, storage->Offset, storage->Width);
  return pending && (!held || !SameBytes(*pending, *held));
}

// A store takes or refuses a variable whole, but the user knows the settings in it that changed.
void NameRefusedSettings(uint32_t index) {
  const ByteBuffer stored = ReadVariableByIndex(index);
  for (const SETUP_PAGE* page : GetPages()) {
    if (!page->IsPresent()) continue;
    for (const SETUP_CONTROL* control : page->Controls) {
      if (DiffersFromStore(*control, index, stored)) AddSettingName(gRefusedSettings, *control);
    }
  }
}

// The drivers' stores of the last save whose write made their driver change variables of its own.
constinit Vector<uint32_t> gStoresActedOn;

// A driver may act on a value and keep none of it in its store, as one that turns it into a boot
// option does: what it wrote then tells that the save did something.
EFI_STATUS WriteAndWatch(uint32_t index) {
  if (UsesVariableServices(index)) return WriteWithCheck(index);
  const ByteBuffer before = ReadAllVariables();
  const EFI_STATUS status = WriteWithCheck(index);
  if (!EFI_ERROR(status) && !before.empty()) {
    const ByteBuffer after = ReadAllVariables();
    if (!after.empty() && !SameBytes(before, after))
      static_cast<void>(gStoresActedOn.Append(index));
  }
  return status;
}

// Only what has changed: a write to another driver's store makes it reconfigure its device.
void SaveOtherVariables(Outcome& outcome) {
  for (uint32_t index = 0; index < gVariableCache.size(); ++index) {
    if (IsOrderVariable(index) || CachedVariable(index).empty() || !MayStoreVariable(index)) {
      continue;
    }
    const ByteBuffer stored = ReadVariableByIndex(index);
    if (SameBytes(CachedVariable(index), stored)) continue;
    const EFI_STATUS status = WriteAndWatch(index);
    outcome.Note(status, GetSetupVariable(index)->Name);
    if (EFI_ERROR(status)) NameRefusedSettings(index);
  }
}

void RecordThatSettingsChanged() {
  const auto record = FindVariableWithId(kChangeRecordVarStoreId);
  if (gChangesPending && record) SetCachedValue(*record, 0, BytesOf(uint16_t{1}));
}

}  // namespace

EFI_STATUS SaveChanges() {
  // Every path to a stored setting ends here, whichever page or driver changed the cache.
  if (const EFI_STATUS held = HoldAccessRights(); EFI_ERROR(held)) return held;
  if (CheckNoSubmitConditions()) return EFI_ABORTED;
  NotifyProtocolListeners(kBeforeSaveGuid);
  RecordThatSettingsChanged();
  gRefusedSettings = {};
  gStoresActedOn.Clear();

  Outcome outcome;
  {
    BeginSaveWrites();
    const ScopeExit written{EndSaveWrites};
    SaveOrders(outcome);
    SaveOtherVariables(outcome);
    RememberSavedLanguage();
    FreeStoredValueCopy();
    if (!EFI_ERROR(outcome.Status())) ForgetValuesTakenByDrivers();
    RunHook(HOOK_BOOT_ORDER_SAVED);
  }
  NotifyProtocolListeners(kAfterSaveGuid);
  // A driver may answer EFI_ABORTED too, which here would say that the user knows already.
  return outcome.Status() == EFI_ABORTED ? EFI_DEVICE_ERROR : outcome.Status();
}

bool DidLastSaveActThrough(uint32_t index) { return gStoresActedOn.Contains(index); }

void ShowSaveFailure(EFI_STATUS status) {
  if (!EFI_ERROR(status) || status == EFI_ABORTED) return;
  // They name this failure alone.
  const WideString refused = std::move(gRefusedSettings);
  const WideString text =
      refused.empty() ? Formatted(FetchHiiString(Str::SaveFailedText).view(), status)
                      : Formatted(FetchHiiString(Str::SettingsRefusedText).view(), status, refused);
  ShowNotice(FetchHiiString(Str::SaveFailedTitle).c_str(), text.c_str());
}

bool SaveChangesWithConfirm(const Confirmation* confirmation) {
  if (confirmation && !ConfirmWithUser(*confirmation)) return false;
  if (gTextApplication && gTextApplication->ReportInconsistency()) return false;
  const EFI_STATUS status = SaveChanges();
  ShowSaveFailure(status);
  return !EFI_ERROR(status);
}
