// The value of a setup variable as the running setup is editing it.
#pragma once

#include "platform/bytes.h"
#include "platform/protocol.h"
#include "platform/protocols/setup_services.h"

// What is written to it goes into the next save. Empty outside setup, and for an unknown variable.
inline MutableByteSpan FindPendingVariable(const char16_t* name, const EFI_GUID& guid) {
  const auto* services = LocateProtocol<SETUP_SERVICES_INTERFACE>();
  void* data = nullptr;
  size_t size = 0;
  if (!services || EFI_ERROR(services->FindCachedVariable(name, &guid, &data, &size))) return {};
  return {static_cast<uint8_t*>(data), size};
}

// The same for a packed struct that names its variable; null when the value is too short.
template <typename Store>
  requires(alignof(Store) == 1)
Store* FindPending() {
  const MutableByteSpan value = FindPendingVariable(Store::kName, Store::kGuid);
  return value.size() >= sizeof(Store) ? reinterpret_cast<Store*>(value.data()) : nullptr;
}
