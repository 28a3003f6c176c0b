#include "engine/setup_services.h"

#include "engine/hii/strings.h"
#include "engine/tables/tables.h"
#include "engine/upcalls.h"
#include "engine/variables/defaults.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"

namespace {

// The cache as GetVariableTables last handed it out.
constinit Vector<SETUP_CACHED_VALUE> gPublishedCache;

EFI_STATUS GetVariableTables(SETUP_VARIABLE_TABLES* tables) {
  if (!tables) return EFI_INVALID_PARAMETER;
  const void* list = PublishVariableList();
  if (!list || !gPublishedCache.Resize(GetSetupVariables().size())) return EFI_OUT_OF_RESOURCES;
  for (uint32_t index = 0; index < gPublishedCache.size(); ++index) {
    const MutableByteSpan value = CachedVariable(index);
    gPublishedCache[index] = {value.data(), value.size()};
  }
  *tables = {gPublishedCache.data(), list};
  return EFI_SUCCESS;
}

EFI_STATUS WriteForCaller(uint32_t index, const void* data, size_t size) {
  if (!data) return EFI_INVALID_PARAMETER;
  return WriteVariableByIndex(index, {static_cast<const uint8_t*>(data), size});
}

void* ReadForCaller(uint32_t index, size_t* size) {
  ByteBuffer value = ReadVariableByIndex(index);
  if (size) *size = value.size();
  return value.empty() ? nullptr : value.Release();
}

uint8_t ShowStringIdMessageBox(const SETUP_MESSAGE* message, uint8_t type) {
  const auto* post = LocateProtocol<POST_SERVICES_INTERFACE>();
  if (!post || !message) return SETUP_SERVICES_INTERFACE::kMessageBoxFailed;
  const WideString title = GetHiiStringCurrentLanguage(message->Strings, message->Title);
  const WideString text = GetHiiStringCurrentLanguage(message->Strings, message->Text);
  uint8_t answer = 0;
  const EFI_STATUS status =
      post->ShowPostMessageBox(title.c_str(), text.c_str(), MessageBoxType{type}, &answer);
  return EFI_ERROR(status) ? SETUP_SERVICES_INTERFACE::kMessageBoxFailed : answer;
}

EFI_STATUS FindCachedVariable(const char16_t* name, const EFI_GUID* guid, void** data,
                              size_t* size) {
  if (!name || !guid || !data || !size) return EFI_INVALID_PARAMETER;
  for (uint32_t index = 0; const SETUP_VARIABLE* variable = GetSetupVariable(index); ++index) {
    if (variable->Guid != *guid || variable->NameView() != name) continue;
    const MutableByteSpan value = CachedVariable(index);
    *data = value.data();
    *size = value.size();
    return value.empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

uint64_t ReturnZero() { return 0; }

void LoadStandardDefaults() { LoadDefaultValues(gStdDefaultCache); }

constinit SETUP_SERVICES_INTERFACE gSetupServices{
    .GetVariableTables = GetVariableTables,
    .WriteVariableByIndex = WriteForCaller,
    .ReadVariableByIndex = ReadForCaller,
    .ShowStringIdMessageBox = ShowStringIdMessageBox,
    .FindCachedVariable = FindCachedVariable,
    .GetEditBoxInputFlags = GetEditBoxInputFlags,
    .ReturnZero = ReturnZero,
    .ShowServiceEditBox = ShowServiceEditBox,
    .LoadOcProfileFromUsb = LoadOcProfileFromUsb,
    .LoadStandardDefaults = LoadStandardDefaults,
};

}  // namespace

EFI_STATUS InstallSetupServices() {
  if (!HandleHasProtocol(gImageHandle, SETUP_SERVICES_INTERFACE::kGuid)) {
    const EFI_STATUS status = InstallProtocol(gImageHandle, &gSetupServices);
    if (EFI_ERROR(status)) return status;
  }
  NotifyProtocolListeners(kSetupServicesInstalledGuid);
  return EFI_SUCCESS;
}
