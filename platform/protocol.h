// Typed access to the handle database. A protocol type names its GUID as `kGuid`.
#pragma once

#include "platform/services.h"
#include "platform/vector.h"

// The first instance of a protocol, or null.
template <typename Protocol>
Protocol* LocateProtocol(const EFI_GUID& guid = Protocol::kGuid) {
  void* found = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &found))) return nullptr;
  return static_cast<Protocol*>(found);
}

// The instance of a protocol on a handle, or null.
template <typename Protocol>
Protocol* HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid = Protocol::kGuid) {
  void* found = nullptr;
  if (!handle || EFI_ERROR(gBS->HandleProtocol(handle, &guid, &found))) return nullptr;
  return static_cast<Protocol*>(found);
}

// For protocols that are mere markers, whose interface may be null.
bool IsProtocolInstalled(const EFI_GUID& guid);
bool HandleHasProtocol(EFI_HANDLE handle, const EFI_GUID& guid);

// The handles that carry a protocol; empty also when memory ran out.
Vector<EFI_HANDLE> LocateHandles(const EFI_GUID& guid);
Vector<EFI_HANDLE> LocateAllHandles();

// The GUIDs stay the firmware's. Empty also when memory ran out.
Vector<EFI_GUID*> GetProtocolsOnHandle(EFI_HANDLE handle);

// Who has a protocol of `handle` open; empty also when memory ran out.
Vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> GetProtocolUsers(EFI_HANDLE handle,
                                                             const EFI_GUID& guid);

// Installs on `handle`; a null handle is replaced by a new one.
template <typename Protocol>
EFI_STATUS InstallProtocol(EFI_HANDLE& handle, Protocol* instance,
                           const EFI_GUID& guid = Protocol::kGuid) {
  return gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE,
                                       const_cast<std::remove_const_t<Protocol>*>(instance));
}

// Installs on a handle of its own.
template <typename Protocol>
EFI_STATUS InstallProtocol(Protocol* instance, const EFI_GUID& guid = Protocol::kGuid) {
  EFI_HANDLE handle = nullptr;
  return InstallProtocol(handle, instance, guid);
}

template <typename Protocol>
EFI_STATUS UninstallProtocol(EFI_HANDLE handle, Protocol* instance,
                             const EFI_GUID& guid = Protocol::kGuid) {
  return gBS->UninstallProtocolInterface(handle, &guid,
                                         const_cast<std::remove_const_t<Protocol>*>(instance));
}

// Announces a stage to other drivers: wakes everyone who registered for the GUID as a protocol.
void NotifyProtocolListeners(const EFI_GUID& guid);
