#include "engine/questions/page_values.h"

#include "engine/expressions/evaluator.h"
#include "engine/expressions/operands.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/access_rights.h"
#include "engine/questions/storage.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"

namespace {

// The cache holds these in another form than the store does; only the full save converts them.
bool HasOwnSave(uint32_t variable) {
  return variable == kLanguageVariable || variable == kBootOrderVariable ||
         variable == kLegacyDevOrderVariable || variable == kDriverOrderVariable;
}

// The storage of every question on a page and the pages behind its links, grouped by variable.
EFI_STATUS CollectFields(uint16_t firstPage, Vector<ControlStorage>& fields) {
  const SETUP_PAGE* first = GetPageByIndex(firstPage);
  if (!first) return EFI_INVALID_PARAMETER;
  if (!first->IsPresent()) return EFI_NOT_FOUND;

  Vector<bool> visited;
  Vector<const SETUP_PAGE*> waiting;
  if (!visited.Resize(GetPages().size()) || !waiting.Append(first)) return EFI_OUT_OF_RESOURCES;
  visited[firstPage] = true;
  while (!waiting.empty()) {
    for (const SETUP_CONTROL* control : waiting.RemoveLast()->Controls) {
      const SETUP_PAGE* linked = GetPageByIndex(control->DestinationPage);
      if (linked && linked->IsPresent() && !std::exchange(visited[linked->PageId], true) &&
          !waiting.Append(linked)) {
        return EFI_OUT_OF_RESOURCES;
      }
      const auto field = GetControlStorage(*control);
      if (field && !HasOwnSave(field->Variable) && !fields.Append(*field)) {
        return EFI_OUT_OF_RESOURCES;
      }
    }
  }
  std::ranges::sort(fields, {}, &ControlStorage::Variable);
  return EFI_SUCCESS;
}

using Fields = std::span<const ControlStorage>;
using Transfer = EFI_STATUS (*)(uint32_t variable, Fields fields, MutableByteSpan stored);

// Reads each variable's store once, and hands it to `transfer` with the fields that lie in it. A
// store that gives nothing is handed over empty.
EFI_STATUS ForEachStore(uint16_t pageId, Transfer transfer) {
  Vector<ControlStorage> all;
  EFI_STATUS firstFailure = CollectFields(pageId, all);
  if (EFI_ERROR(firstFailure)) return firstFailure;

  for (Fields rest = all; !rest.empty();) {
    const uint32_t variable = rest.front().Variable;
    const Fields fields{rest.begin(),
                        std::ranges::upper_bound(rest, variable, {}, &ControlStorage::Variable)};
    rest = rest.subspan(fields.size());
    ByteBuffer stored = ReadVariableByIndex(variable);
    const EFI_STATUS status = transfer(variable, fields, stored);
    if (!EFI_ERROR(firstFailure)) firstFailure = status;
    WipeMemory(stored.data(), stored.size());
  }
  return firstFailure;
}

// Goes past WriteVariableByIndex, which would drop the edits to the rest of the variable.
EFI_STATUS SaveFields(uint32_t variable, Fields fields, MutableByteSpan stored) {
  if (GetSetupVariable(variable)->Has(kVariableNeverWritten)) return EFI_SUCCESS;
  if (!MayStoreVariable(variable)) return EFI_ACCESS_DENIED;
  // There is nothing to merge the fields into: the store is given all that the cache holds, as a
  // full save would give it, so that whatever the driver answers reaches the user.
  if (stored.empty()) {
    const ByteSpan cached = CachedVariable(variable);
    return cached.empty() ? EFI_SUCCESS : WriteStoreByIndex(variable, cached);
  }
  bool anyFits = false;
  for (const ControlStorage& field : fields) {
    const auto bytes = Slice(stored, field.Offset, field.Width);
    if (!bytes) continue;
    const EFI_STATUS status = ReadCacheEntry(gVariableCache, variable, field.Offset, *bytes);
    if (EFI_ERROR(status)) return status;
    anyFits = true;
  }
  return anyFits ? WriteStoreByIndex(variable, stored) : EFI_SUCCESS;
}

EFI_STATUS ReloadFields(uint32_t variable, Fields fields, MutableByteSpan stored) {
  // The cache then holds what the store gives, which is nothing: an edit that the driver never
  // took must not stay behind, for every later save to offer it again.
  if (stored.empty()) {
    RefreshCachedVariable(variable);
    return EFI_SUCCESS;
  }
  for (const ControlStorage& field : fields) {
    const auto bytes = Slice(stored, field.Offset, field.Width);
    if (!bytes) continue;
    const EFI_STATUS status = WriteCacheEntry(gVariableCache, variable, field.Offset, *bytes);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

IfrResult EvaluateDefaultExpression(const SETUP_CONTROL& control) {
  for (const IfrOp op : control.Question.Descendants()) {
    if (op.Is(EFI_IFR_VALUE_OP) && op.Parent().Is(EFI_IFR_DEFAULT_OP)) {
      return EvaluateExpression(control, op);
    }
  }
  return std::nullopt;
}

EFI_STATUS LoadComputedDefault(const SETUP_CONTROL& control, const ControlStorage& storage,
                               uint16_t storeId) {
  const IfrResult value = EvaluateDefaultExpression(control);
  if (!value) return EFI_SUCCESS;
  const EFI_STATUS status = SetQuestionValue(control, *value);
  if (EFI_ERROR(status) || storeId != EFI_HII_DEFAULT_CLASS_MANUFACTURING) return status;
  return WriteCacheEntry(gStdDefaultCache, storage.Variable, storage.Offset,
                         SnapshotQuestionValue(control));
}

// Check boxes and options may name the standard and the manufacturing default by a flag instead.
std::optional<uint64_t> FindFlaggedDefault(IfrOp question, uint16_t storeId) {
  if (storeId > EFI_HII_DEFAULT_CLASS_MANUFACTURING) return std::nullopt;
  const bool standard = storeId == EFI_HII_DEFAULT_CLASS_STANDARD;
  if (question.Is(EFI_IFR_CHECKBOX_OP)) {
    const uint8_t flag = standard ? EFI_IFR_CHECKBOX_DEFAULT : EFI_IFR_CHECKBOX_DEFAULT_MFG;
    if ((question.As<EFI_IFR_CHECKBOX>().Flags & flag) != 0) return 1;
  }
  if (!question.Is(EFI_IFR_ONE_OF_OP)) return std::nullopt;
  const uint8_t flag = standard ? EFI_IFR_OPTION_DEFAULT : EFI_IFR_OPTION_DEFAULT_MFG;
  for (const IfrOp op : question.Descendants()) {
    if (op.Is(EFI_IFR_ONE_OF_OPTION_OP) && (op.As<EFI_IFR_ONE_OF_OPTION>().Flags & flag) != 0) {
      return GetOptionValue(op);
    }
  }
  return std::nullopt;
}

EFI_STATUS LoadControlDefault(const SETUP_CONTROL& control, uint16_t storeId) {
  const auto storage = GetControlStorage(control);
  if (!storage) return EFI_SUCCESS;
  if (control.Has(kControlComputedDefault)) return LoadComputedDefault(control, *storage, storeId);
  const ByteSpan value = control.DefaultOfStore(storeId);
  if (value.size() == storage->Width)
    return SetCachedValue(storage->Variable, storage->Offset, value);
  const auto flagged = FindFlaggedDefault(control.Question, storeId);
  return flagged ? SetStoredNumber(*storage, *flagged) : EFI_SUCCESS;
}

}  // namespace

EFI_STATUS SavePageValues(uint16_t pageId) {
  const EFI_STATUS status = ForEachStore(pageId, SaveFields);
  FreeStoredValueCopy();
  return status;
}

EFI_STATUS ReloadPageValues(uint16_t pageId) { return ForEachStore(pageId, ReloadFields); }

EFI_STATUS LoadPageDefaultsById(const SETUP_CONTROL& button, uint16_t storeId) {
  const SETUP_PAGE* page = GetPageByIndex(button.PageId);
  if (!page || !page->IsPresent()) return EFI_UNSUPPORTED;
  if (!MayUseControl(button)) return EFI_ACCESS_DENIED;
  EFI_STATUS firstFailure = EFI_SUCCESS;
  for (const SETUP_CONTROL* control : page->Controls) {
    const EFI_STATUS status = LoadControlDefault(*control, storeId);
    if (!EFI_ERROR(firstFailure)) firstFailure = status;
  }
  return firstFailure;
}
