// Reading and writing UEFI variables.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/services.h"

// The usual sets of attributes.
inline constexpr uint32_t kVolatileBootOnly = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr uint32_t kVolatileRuntime = kVolatileBootOnly | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr uint32_t kStoredBootOnly = kVolatileBootOnly | EFI_VARIABLE_NON_VOLATILE;
inline constexpr uint32_t kStoredRuntime = kVolatileRuntime | EFI_VARIABLE_NON_VOLATILE;

// Reads a variable of any size; `data` is left empty on failure. A zero byte that is not counted
// follows the value, so that an unterminated 8-bit text still ends.
EFI_STATUS GetVariableAlloc(const char16_t* name, const EFI_GUID& guid, ByteBuffer& data,
                            uint32_t* attributes = nullptr);

// The same where the cause does not matter: empty if the variable cannot be read.
ByteBuffer ReadVariableToPool(const char16_t* name, const EFI_GUID& guid,
                              uint32_t* attributes = nullptr);

// A variable of fixed size. One that is shorter is padded with zeros; a longer one is unreadable.
template <PlainData T>
std::optional<T> ReadVariable(const char16_t* name, const EFI_GUID& guid,
                              uint32_t* attributes = nullptr) {
  T value{};
  size_t size = sizeof(T);
  if (EFI_ERROR(gRT->GetVariable(name, &guid, attributes, &size, &value))) return std::nullopt;
  return value;
}

bool VariableExists(const char16_t* name, const EFI_GUID& guid);

EFI_STATUS WriteVariable(const char16_t* name, const EFI_GUID& guid, uint32_t attributes,
                         ByteSpan data);

// Writes `data`, or deletes the variable when that is empty. A variable that cannot be written but
// holds that value already counts as written.
EFI_STATUS UpdateVariable(const char16_t* name, const EFI_GUID& guid, uint32_t attributes,
                          ByteSpan data);

// A variable that is already gone counts as deleted.
EFI_STATUS DeleteVariable(const char16_t* name, const EFI_GUID& guid);

// Every non-volatile variable, one after the other with its name: two of them differ when such a
// variable came, went or changed between them. Empty when memory ran out.
ByteBuffer ReadAllVariables();

// Steps through the names of all variables:  for (VariableWalk walk; walk.Next();) ...
class VariableWalk {
 public:
  // False at the end, or when the walk broke off; Status tells which.
  bool Next();

  const char16_t* Name() const { return Name_.data(); }
  const EFI_GUID& Guid() const { return Guid_; }

  // EFI_NOT_FOUND once every variable has been seen.
  EFI_STATUS Status() const { return Status_; }

 private:
  Vector<char16_t> Name_;
  EFI_GUID Guid_{};
  EFI_STATUS Status_ = EFI_SUCCESS;
};
