#include "board/locked_variables.h"

#include "platform/event.h"
#include "platform/variable.h"

namespace board {
namespace {

constexpr char16_t kLanguageCodesName[] = u"PlatformLangCodes";
constexpr char16_t kSupportedIndicationsName[] = u"OsIndicationsSupported";
constexpr char kLanguageCodes[] = "en-US;fr-FR;de-DE;es-ES;ru-RU;ja-JP;ko-KR;zh-CN;zh-TW";

constinit decltype(EFI_RUNTIME_SERVICES::GetVariable) gFirmwareGetVariable = nullptr;
constinit decltype(EFI_RUNTIME_SERVICES::SetVariable) gFirmwareSetVariable = nullptr;

bool IsGlobal(std::u16string_view wanted, const char16_t* name, const EFI_GUID* guid) {
  return guid && *guid == kGlobalVariableGuid && ViewOf(name) == wanted;
}

EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes,
                       size_t* size, void* data) {
  if (!size || !IsGlobal(kLanguageCodesName, name, guid)) {
    return gFirmwareGetVariable(name, guid, attributes, size, data);
  }
  if (attributes) *attributes = kVolatileRuntime;
  if (std::exchange(*size, sizeof(kLanguageCodes)) < sizeof(kLanguageCodes)) {
    return EFI_BUFFER_TOO_SMALL;
  }
  if (!data) return EFI_INVALID_PARAMETER;
  CopyBytes({static_cast<uint8_t*>(data), *size}, BytesOf(kLanguageCodes));
  return EFI_SUCCESS;
}

// A write of OsIndicationsSupported has done its job when the firmware already says all of it.
EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size,
                       const void* data) {
  if (data && size == sizeof(uint64_t) && IsGlobal(kSupportedIndicationsName, name, guid)) {
    const uint64_t wanted = LoadLittleEndian({static_cast<const uint8_t*>(data), size});
    const auto offered = ReadVariable<uint64_t>(name, *guid);
    if (offered && (*offered & wanted) == wanted) return EFI_SUCCESS;
  }
  return gFirmwareSetVariable(name, guid, attributes, size, data);
}

// The board's code does not outlive boot services.
void OnExitBootServices(EFI_EVENT /*event*/, void* /*context*/) {
  gRT->GetVariable = gFirmwareGetVariable;
  gRT->SetVariable = gFirmwareSetVariable;
  RefreshTableCrc(gRT->Hdr);
}

}  // namespace

EFI_STATUS PublishLanguageCodes() {
  const EFI_STATUS status = WriteVariable(kLanguageCodesName, kGlobalVariableGuid, kVolatileRuntime,
                                          BytesOf(kLanguageCodes));
  if (status != EFI_WRITE_PROTECTED) return status;

  if (!Event::OnGroup(kEventExitBootServicesGuid, OnExitBootServices).Release()) return EFI_OUT_OF_RESOURCES;
  gFirmwareGetVariable = std::exchange(gRT->GetVariable, GetVariable);
  gFirmwareSetVariable = std::exchange(gRT->SetVariable, SetVariable);
  RefreshTableCrc(gRT->Hdr);
  return EFI_SUCCESS;
}

}  // namespace board
