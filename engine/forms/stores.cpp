#include "engine/forms/stores.h"

#include "engine/forms/fatal_error.h"
#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/tables/assembly.h"
#include "platform/variable.h"
#include "resources/strings.h"

namespace {

constexpr size_t kMaxVariables = 299;
constexpr uint32_t kUnstored = kVariableNeverWritten | kVariableCacheOnly;
constexpr uint32_t kPrivateFlags = kVariablePrivate | kUnstored;

std::optional<uint32_t> AddCountedVariable(const SETUP_VARIABLE& variable) {
  const auto index = AddVariableRecord(variable);
  const size_t count = std::ranges::count_if(GetSetupVariables(), [](const SETUP_VARIABLE& other) {
    return !other.Has(kVariablePrivate);
  });
  if (index && count > kMaxVariables) ShowFatalError(Str::TooManyVariables);
  return index;
}

bool AddSetupVariableOfFormSet(const EFI_GUID& guid) {
  const auto existing = FindSetupVariable([&guid](const SETUP_VARIABLE& variable) {
    return variable.Guid == guid &&
           (variable.NameView() == u"Setup" || variable.NameView() == u"setup");
  });
  return existing ||
         AddCountedVariable({.Guid = guid, .Name = u"Setup", .Attributes = kStoredRuntime});
}

SETUP_VARIABLE DescribeStore(IfrOp op) {
  SETUP_VARIABLE variable{};
  if (op.Is(EFI_IFR_VARSTORE_OP)) {
    const auto store = op.As<EFI_IFR_VARSTORE>();
    variable = {.Guid = store.Guid, .VarStoreId = store.VarStoreId, .Size = store.Size};
  } else if (op.Is(EFI_IFR_VARSTORE_EFI_OP)) {
    const auto store = op.As<EFI_IFR_VARSTORE_EFI>();
    variable = {.Guid = store.Guid,
                .Attributes = store.Attributes,
                .VarStoreId = store.VarStoreId,
                .Flags = kVariableEfiStore,
                .Size = store.Size};
    // In its old form the opcode has no name: each question names a UEFI variable of its own.
    if (GetStoreName(op).empty()) variable.Flags |= kVariableNameValue;
  } else {
    const auto store = op.As<EFI_IFR_VARSTORE_NAME_VALUE>();
    variable = {.Guid = store.Guid, .VarStoreId = store.VarStoreId, .Flags = kVariableNameValue};
  }
  std::ranges::transform(GetStoreName(op), variable.Name,
                         [](char unit) { return static_cast<uint8_t>(unit); });
  return variable;
}

bool IsSameStore(const SETUP_VARIABLE& a, const SETUP_VARIABLE& b) {
  return a.HiiHandle == b.HiiHandle && a.VarStoreId == b.VarStoreId && a.Guid == b.Guid &&
         a.Has(kVariableNameValue) == b.Has(kVariableNameValue);
}

uint16_t ValueSize(const SETUP_CONTROL& control) {
  return static_cast<uint16_t>(std::min<size_t>(GetQuestionWidth(control.Question), UINT16_MAX));
}

}  // namespace

bool StoreRegistry::RegisterStores(IfrOp formSet) {
  if (!AddSetupVariableOfFormSet(formSet.As<EFI_IFR_FORM_SET>().Guid)) return false;
  for (const IfrOp op : formSet.Descendants()) {
    const bool isStore =
        op.Is(EFI_IFR_VARSTORE_OP, EFI_IFR_VARSTORE_NAME_VALUE_OP, EFI_IFR_VARSTORE_EFI_OP);
    if (isStore && !HandleVarStoreOpcode(op)) return false;
  }
  return true;
}

bool StoreRegistry::FindVariableForQuestion(SETUP_CONTROL& control) {
  if (!IsQuestion(control.Question)) return true;
  const auto store = Stores_.Find({nullptr, GetQuestionHeader(control.Question).VarStoreId});
  control.VariableIndex = store.value_or(kNoVariable);
  const bool isNamed = store && GetSetupVariable(*store)->Has(kVariableNameValue);
  return (!isNamed || FindNamedVariable(control, *store)) && CompleteStorage(control);
}

bool StoreRegistry::CompleteStorage(SETUP_CONTROL& control) {
  if (ValueSize(control) == 0) return true;
  SETUP_VARIABLE* variable = GetSetupVariable(control.VariableIndex);
  if (!variable || GetQuestionHeader(control.Question).VarStoreInfo.VarOffset == kNoOffset) {
    return GivePrivateVariable(control);
  }
  if (variable->Has(kVariableNameValue) &&
      GetQuestionValueType(control.Question) == EFI_IFR_TYPE_STRING) {
    variable->Flags |= kVariableHoldsText;
  }
  return true;
}

bool StoreRegistry::HandleVarStoreOpcode(IfrOp op) {
  SETUP_VARIABLE declared = DescribeStore(op);
  declared.HiiHandle = Handle_;
  uint32_t index = 0;
  while (GetSetupVariable(index) && !CanReuse(index, declared)) ++index;

  if (SETUP_VARIABLE* reused = GetSetupVariable(index); !reused) {
    if (!AddCountedVariable(declared)) return false;
  } else if (!declared.Has(kVariableNameValue)) {
    reused->HiiHandle = Handle_;
    reused->Flags = (reused->Flags & kUnstored) | declared.Flags;
    reused->VarStoreId = declared.VarStoreId;
    reused->Size = declared.Size;
  }
  return Stores_.Add({nullptr, declared.VarStoreId}, index);
}

bool StoreRegistry::CanReuse(uint32_t index, const SETUP_VARIABLE& declared) const {
  const SETUP_VARIABLE& variable = *GetSetupVariable(index);
  if (variable.Has(kVariablePrivate)) return false;
  if (declared.Has(kVariableNameValue)) return IsSameStore(variable, declared);
  if (variable.Has(kVariableNameValue) || variable.Guid != declared.Guid ||
      variable.NameView() != declared.NameView()) {
    return false;
  }
  // Two instances of a driver each have their own buffer, but share a UEFI variable.
  return variable.HiiHandle == Handle_ || index == 0 || UsesVariableServices(index) ||
         (!variable.HiiHandle && variable.Size == declared.Size);
}

bool StoreRegistry::FindNamedVariable(SETUP_CONTROL& control, uint32_t store) {
  control.VariableIndex = kNoVariable;
  if (ValueSize(control) == 0) return true;
  const WideString name =
      FetchHiiString(Handle_, GetQuestionHeader(control.Question).VarStoreInfo.VarName);
  if (name.empty() || name.size() > kMaxVariableNameLength) {
    control.Flags |= kControlReadOnly;  // An edit could not be saved.
    return true;
  }

  SETUP_VARIABLE named = *GetSetupVariable(store);
  CopyText(named.Name, name);
  named.Size = ValueSize(control);
  named.Flags &= ~kVariableHoldsText;
  auto index = FindSetupVariable([&](const SETUP_VARIABLE& variable) {
    return IsSameStore(variable, named) &&
           (name == variable.NameView() || variable.NameView().empty());
  });
  if (!index) index = AddCountedVariable(named);
  if (!index) return false;
  *GetSetupVariable(*index) = named;
  control.VariableIndex = *index;
  return true;
}

bool StoreRegistry::GivePrivateVariable(SETUP_CONTROL& control) {
  if (!std::exchange(PrivateVariablesIndexed_, true) && !IndexPrivateVariables()) return false;
  const ScopedId id{nullptr, control.QuestionId};
  auto index = PrivateVariables_.Find(id);
  if (!index) {
    index = AddVariableRecord(
        {.Flags = kPrivateFlags, .QuestionId = control.QuestionId, .HiiHandle = Handle_});
  }
  if (!index || !PrivateVariables_.Add(id, *index)) return false;
  uint16_t& size = GetSetupVariable(*index)->Size;
  size = std::max(size, ValueSize(control));
  control.VariableIndex = *index;
  return true;
}

bool StoreRegistry::IndexPrivateVariables() {
  for (uint32_t index = 0; const SETUP_VARIABLE* variable = GetSetupVariable(index); ++index) {
    if (variable->HiiHandle == Handle_ && variable->Has(kVariablePrivate) &&
        !PrivateVariables_.Add({nullptr, variable->QuestionId}, index)) {
      return false;
    }
  }
  return true;
}

void RetireVariables(EFI_HII_HANDLE handle) {
  for (uint32_t index = 0; SETUP_VARIABLE* variable = GetSetupVariable(index); ++index) {
    if (variable->HiiHandle != handle) continue;
    variable->HiiHandle = nullptr;
    // Indices must not move, so the record stays as a blank that nothing reads, writes or matches.
    const bool outlivesDriver =
        index < GetSetupData().Variables.size() || UsesVariableServices(index);
    if (!outlivesDriver) *variable = {.Flags = kPrivateFlags};
  }
}
