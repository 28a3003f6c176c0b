#include "board/locked_variables.h"

#include "platform/event.h"
#include "platform/variable.h"

namespace board {
namespace {

constexpr char16_t kLanguageCodesName[] = u"PlatformLangCodes";
constexpr char16_t kSupportedIndicationsName[] = u"OsIndicationsSupported";
constexpr char kLanguageCodes[] = "en-US;fr-FR;de-DE;es-ES;ru-RU;ja-JP;ko-KR;zh-CN;zh-TW";

// At power-on the firmware resets a PlatformLang that is not on its own list, so the board keeps
// the user's choice in a second variable.
constexpr char16_t kChosenLanguageName[] = u"ChosenLanguage";
constexpr EFI_GUID kChosenLanguageGuid{
    0x3E91C5A8, 0x64D7, 0x4B02, {0x8F, 0x5C, 0xA1, 0x27, 0xD9, 0x0B, 0x76, 0xE4}};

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
  const EFI_STATUS status = gFirmwareSetVariable(name, guid, attributes, size, data);
  if (EFI_ERROR(status) || !IsGlobal(kPlatformLanguageName, name, guid)) return status;
  return gFirmwareSetVariable(kChosenLanguageName, &kChosenLanguageGuid, kStoredBootOnly, size,
                              data);
}

// The firmware falls back to English. Any other language has survived, or was set by the system.
EFI_STATUS RestoreChosenLanguage() {
  const ByteBuffer current = ReadVariableToPool(kPlatformLanguageName, kGlobalVariableGuid);
  if (!current.empty() && !AsText(current).starts_with("en")) return EFI_SUCCESS;
  const ByteBuffer chosen = ReadVariableToPool(kChosenLanguageName, kChosenLanguageGuid);
  const ByteSpan wanted = chosen.empty() ? BytesOf("en-US") : ByteSpan{chosen};
  if (SameBytes(current, wanted)) return EFI_SUCCESS;
  return WriteVariable(kPlatformLanguageName, kGlobalVariableGuid, kStoredRuntime, wanted);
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

  if (!Event::OnGroup(kEventExitBootServicesGuid, OnExitBootServices).Release())
    return EFI_OUT_OF_RESOURCES;
  gFirmwareGetVariable = std::exchange(gRT->GetVariable, GetVariable);
  gFirmwareSetVariable = std::exchange(gRT->SetVariable, SetVariable);
  RefreshTableCrc(gRT->Hdr);
  return RestoreChosenLanguage();
}

}  // namespace board
