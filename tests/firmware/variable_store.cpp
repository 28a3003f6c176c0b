/*
 * Keeps variables in a list and answers the UEFI variable services from it, with limits and
 * failures that a test can set. SetVariable checks the call, works out the whole new value and
 * hands it to Commit, which applies planned failures and the capacity and records the write. To
 * Commit, an empty value means deletion. The list order is also the order in which
 * GetNextVariableName walks.
 */
#include "tests/firmware/variable_store.h"

#include <algorithm>

namespace firmware {
namespace {

// The predicate holds only a view of the name, so the name must outlive it.
auto Named(std::u16string_view name, const EFI_GUID& guid) {
  return [name, guid](const Variable& variable) {
    return variable.Name == name && variable.Guid == guid;
  };
}

}  // namespace

// A rewritten variable moves to the end of the walk, as it does in a flash store.
void VariableStore::Set(std::u16string_view name, const EFI_GUID& guid, ByteSpan data,
                        uint32_t attributes) {
  // The copy comes first because `name` and `data` may point into the very entry that Erase
  // removes.
  Variable variable{std::u16string{name}, guid, attributes, ToBytes(data)};
  Erase(variable.Name, guid);
  Variables_.push_back(std::move(variable));
}

void VariableStore::Erase(std::u16string_view name, const EFI_GUID& guid) {
  Variables_.remove_if(Named(name, guid));
}

const Variable* VariableStore::Find(std::u16string_view name, const EFI_GUID& guid) const {
  const auto found = std::find_if(Variables_.begin(), Variables_.end(), Named(name, guid));
  return found == Variables_.end() ? nullptr : &*found;
}

Bytes VariableStore::Data(std::u16string_view name, const EFI_GUID& guid) const {
  const Variable* variable = Find(name, guid);
  return variable ? variable->Data : Bytes{};
}

EFI_STATUS VariableStore::GetVariable(const char16_t* name, const EFI_GUID* guid,
                                      uint32_t* attributes, size_t* size, void* data) {
  if (!name || !guid || !size) return EFI_INVALID_PARAMETER;
  if (ReadFailures.NextFails()) return EFI_DEVICE_ERROR;
  const Variable* variable = Find(name, *guid);
  if (!variable) return EFI_NOT_FOUND;
  // Set before the copy, so the caller learns the attributes even if CopyOut fails.
  if (attributes) *attributes = variable->Attributes;
  return CopyOut(variable->Data, size, data);
}

EFI_STATUS VariableStore::GetNextVariableName(size_t* nameSize, char16_t* name, EFI_GUID* guid) {
  if (!nameSize || !name || !guid) return EFI_INVALID_PARAMETER;
  const std::u16string_view buffer{name, *nameSize / sizeof(char16_t)};
  if (buffer.find(u'\0') == std::u16string_view::npos) return EFI_INVALID_PARAMETER;

  auto next = Variables_.begin();
  if (name[0] != u'\0') {
    next = std::find_if(Variables_.begin(), Variables_.end(), Named(name, *guid));
    if (next == Variables_.end()) return EFI_INVALID_PARAMETER;
    // Rewriting the current variable with a new value cuts a walk short: with A, B, C, changing A
    // gives B, C, A, and nothing follows A.
    ++next;
  }
  if (next == Variables_.end()) return EFI_NOT_FOUND;
  const EFI_STATUS status = CopyOut(TerminatedBytes(next->Name), nameSize, name);
  if (!EFI_ERROR(status)) *guid = next->Guid;
  return status;
}

EFI_STATUS VariableStore::SetVariable(const char16_t* name, const EFI_GUID* guid,
                                      uint32_t attributes, size_t size, const void* data) {
  if (!name || name[0] == u'\0' || !guid || (size != 0 && !data) || size > MaximumVariableSize)
    return EFI_INVALID_PARAMETER;
  if (attributes != 0 && (attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS) == 0)
    return EFI_INVALID_PARAMETER;
  if (OnWrite) OnWrite(name, {static_cast<const uint8_t*>(data), size});
  if (std::count(Locks_.begin(), Locks_.end(), std::pair{std::u16string{name}, *guid}) != 0)
    return EFI_WRITE_PROTECTED;

  // The append flag describes this call only, so it is neither stored nor compared with the old
  // attributes.
  Variable variable{name, *guid, attributes & ~EFI_VARIABLE_APPEND_WRITE, {}};
  const Variable* old = Find(name, *guid);
  if (old && attributes != 0 && old->Attributes != variable.Attributes)
    return EFI_INVALID_PARAMETER;
  if ((attributes & EFI_VARIABLE_APPEND_WRITE) != 0) {
    // An empty append must return here, since for a new variable Commit would take the empty value
    // for a deletion.
    if (size == 0) return EFI_SUCCESS;
    if (old) variable.Data = old->Data;
  }
  // Zero attributes leave the value empty whatever the data, which makes Commit delete the
  // variable.
  if (attributes != 0) Append(variable.Data, {static_cast<const uint8_t*>(data), size});
  return Commit(variable);
}

// Set ignores Capacity, so the used bytes can exceed it; the minimum then makes the remainder 0
// instead of letting it wrap.
EFI_STATUS VariableStore::QueryVariableInfo(uint32_t attributes, uint64_t* capacity,
                                            uint64_t* remaining, uint64_t* maximumSize) {
  if (attributes == 0 || !capacity || !remaining || !maximumSize) return EFI_INVALID_PARAMETER;
  *capacity = Capacity;
  *remaining = Capacity - std::min(Capacity, UsedBytes());
  *maximumSize = MaximumVariableSize;
  return EFI_SUCCESS;
}

EFI_STATUS VariableStore::Commit(const Variable& variable) {
  const Variable* old = Find(variable.Name, variable.Guid);
  if (!old && variable.Data.empty()) return EFI_NOT_FOUND;
  // Deleting a missing variable has already returned, so it uses up no planned failure.
  if (WriteFailures.NextFails()) return WriteFailureStatus;

  if (variable.Data.empty()) {
    Erase(variable.Name, variable.Guid);
  } else if (!old || old->Data != variable.Data) {
    // The old value's space is freed by the write: with a capacity of 100, 90 used and 30 of them
    // old, 40 new bytes just fit.
    if (UsedBytes() - (old ? old->Data.size() : 0) + variable.Data.size() > Capacity)
      return EFI_OUT_OF_RESOURCES;
    Set(variable.Name, variable.Guid, variable.Data, variable.Attributes);
  }
  // An unchanged value is recorded too, though it keeps its place in the list. After an append
  // this holds the joined value. `old` may dangle by now.
  Writes.push_back(variable);
  return EFI_SUCCESS;
}

size_t VariableStore::UsedBytes() const {
  size_t used = 0;
  for (const Variable& variable : Variables_) used += variable.Data.size();
  return used;
}

}  // namespace firmware
