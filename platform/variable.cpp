#include "platform/variable.h"

EFI_STATUS GetVariableAlloc(const char16_t* name, const EFI_GUID& guid, ByteBuffer& data,
                            uint32_t* attributes) {
  data.Clear();
  size_t size = 0;
  EFI_STATUS status = gRT->GetVariable(name, &guid, attributes, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  if (!data.Resize(size + 1)) return EFI_OUT_OF_RESOURCES;
  status = gRT->GetVariable(name, &guid, attributes, &size, data.data());
  data.Truncate(EFI_ERROR(status) ? 0 : size);
  return status;
}

ByteBuffer ReadVariableToPool(const char16_t* name, const EFI_GUID& guid, uint32_t* attributes) {
  ByteBuffer data;
  GetVariableAlloc(name, guid, data, attributes);
  return data;
}

bool VariableExists(const char16_t* name, const EFI_GUID& guid) {
  size_t size = 0;
  return gRT->GetVariable(name, &guid, nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
}

EFI_STATUS WriteVariable(const char16_t* name, const EFI_GUID& guid, uint32_t attributes,
                         ByteSpan data) {
  return gRT->SetVariable(name, &guid, attributes, data.size(), data.data());
}

EFI_STATUS UpdateVariable(const char16_t* name, const EFI_GUID& guid, uint32_t attributes,
                          ByteSpan data) {
  if (data.empty()) return DeleteVariable(name, guid);
  const EFI_STATUS status = WriteVariable(name, guid, attributes, data);
  return EFI_ERROR(status) && !SameBytes(data, ReadVariableToPool(name, guid)) ? status
                                                                               : EFI_SUCCESS;
}

EFI_STATUS DeleteVariable(const char16_t* name, const EFI_GUID& guid) {
  const EFI_STATUS status = WriteVariable(name, guid, 0, {});
  return status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

bool VariableWalk::Next() {
  constexpr size_t kUsualNameLength = 64;
  size_t size = std::max(Name_.size(), kUsualNameLength) * sizeof(char16_t);
  do {
    if (!Name_.Resize(AlignUp(size, sizeof(char16_t)) / sizeof(char16_t))) {
      Status_ = EFI_OUT_OF_RESOURCES;
      break;
    }
    Status_ = gRT->GetNextVariableName(&size, Name_.data(), &Guid_);
  } while (Status_ == EFI_BUFFER_TOO_SMALL);
  return !EFI_ERROR(Status_);
}

ByteBuffer ReadAllVariables() {
  ByteBuffer all;
  VariableWalk walk;
  while (walk.Next()) {
    ByteBuffer data;
    uint32_t attributes = 0;
    if (EFI_ERROR(GetVariableAlloc(walk.Name(), walk.Guid(), data, &attributes)) ||
        (attributes & EFI_VARIABLE_NON_VOLATILE) == 0) {
      continue;
    }
    // With its terminator, so that where one name ends and the next begins is part of the record.
    const std::u16string_view text = walk.Name();
    const std::u16string_view name{text.data(), text.size() + 1};
    if (!all.AppendAll(AsBytes(name)) || !all.AppendAll(BytesOf(walk.Guid())) ||
        !all.AppendAll(BytesOf(data.size())) || !all.AppendAll(data)) {
      return {};
    }
  }
  return walk.Status() == EFI_NOT_FOUND ? std::move(all) : ByteBuffer{};
}
