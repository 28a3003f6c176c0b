// UEFI variables with their attributes, write locks, and failures on request.
#pragma once

#include <functional>
#include <list>

#include "platform/uefi/system_table.h"
#include "tests/firmware/common.h"

namespace firmware {

struct Variable {
  std::u16string Name;
  EFI_GUID Guid;
  uint32_t Attributes;
  Bytes Data;

  bool operator==(const Variable&) const = default;
};

class VariableStore : Pinned {
 public:
  static constexpr uint32_t kUsualAttributes =
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

  // Counts every SetVariable that would change something, deletions too.
  FailurePlan WriteFailures;
  EFI_STATUS WriteFailureStatus = EFI_DEVICE_ERROR;
  // Counts every GetVariable; a planned failure is EFI_DEVICE_ERROR.
  FailurePlan ReadFailures;
  size_t MaximumVariableSize = size_t{33} << 10;
  size_t Capacity = size_t{256} << 10;
  // Every SetVariable that succeeded, in order. A deletion has no data.
  std::vector<Variable> Writes;
  // Called at each SetVariable, before it is carried out: what a user would see meanwhile.
  std::function<void(std::u16string_view name, ByteSpan data)> OnWrite;

  // For tests; these pass by the locks, the planned failures and `Writes`.
  void Set(std::u16string_view name, const EFI_GUID& guid, ByteSpan data,
           uint32_t attributes = kUsualAttributes);
  void Erase(std::u16string_view name, const EFI_GUID& guid);
  const Variable* Find(std::u16string_view name, const EFI_GUID& guid) const;
  // Empty if there is no such variable.
  Bytes Data(std::u16string_view name, const EFI_GUID& guid) const;
  const std::list<Variable>& All() const { return Variables_; }

  // The value of a variable that has exactly this size.
  template <PlainData T>
  std::optional<T> Value(std::u16string_view name, const EFI_GUID& guid) const {
    const Bytes data = Data(name, guid);
    return data.size() == sizeof(T) ? ReadAt<T>(data, 0) : std::nullopt;
  }

  // From now on, writing or deleting it gives EFI_WRITE_PROTECTED.
  void Lock(std::u16string_view name, const EFI_GUID& guid) { Locks_.emplace_back(name, guid); }

  EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes,
                         size_t* size, void* data);
  EFI_STATUS GetNextVariableName(size_t* nameSize, char16_t* name, EFI_GUID* guid);
  EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes,
                         size_t size, const void* data);
  EFI_STATUS QueryVariableInfo(uint32_t attributes, uint64_t* capacity, uint64_t* remaining,
                               uint64_t* maximumSize);

 private:
  EFI_STATUS Commit(const Variable& variable);
  size_t UsedBytes() const;

  std::list<Variable> Variables_;
  std::vector<std::pair<std::u16string, EFI_GUID>> Locks_;
};

}  // namespace firmware
