#include "platform/protocol.h"

namespace {

Vector<EFI_HANDLE> SearchHandles(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(search, guid, nullptr, &count, &handles))) return {};
  return Vector<EFI_HANDLE>::Adopt(handles, count);
}

}  // namespace

bool IsProtocolInstalled(const EFI_GUID& guid) {
  void* found = nullptr;
  return !EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &found));
}

bool HandleHasProtocol(EFI_HANDLE handle, const EFI_GUID& guid) {
  void* found = nullptr;
  return handle && !EFI_ERROR(gBS->HandleProtocol(handle, &guid, &found));
}

Vector<EFI_HANDLE> LocateHandles(const EFI_GUID& guid) { return SearchHandles(ByProtocol, &guid); }

Vector<EFI_HANDLE> LocateAllHandles() { return SearchHandles(AllHandles, nullptr); }

Vector<EFI_GUID*> GetProtocolsOnHandle(EFI_HANDLE handle) {
  EFI_GUID** protocols = nullptr;
  size_t count = 0;
  if (EFI_ERROR(gBS->ProtocolsPerHandle(handle, &protocols, &count))) return {};
  return Vector<EFI_GUID*>::Adopt(protocols, count);
}

Vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> GetProtocolUsers(EFI_HANDLE handle,
                                                             const EFI_GUID& guid) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* users = nullptr;
  size_t count = 0;
  if (EFI_ERROR(gBS->OpenProtocolInformation(handle, &guid, &users, &count))) return {};
  return Vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY>::Adopt(users, count);
}

void NotifyProtocolListeners(const EFI_GUID& guid) {
  EFI_HANDLE handle = nullptr;
  if (!EFI_ERROR(InstallProtocol<void>(handle, nullptr, guid))) {
    UninstallProtocol<void>(handle, nullptr, guid);
  }
}
