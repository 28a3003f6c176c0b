#include "post/board_setup.h"

#include "platform/protocol.h"
#include "platform/protocols/setup_services.h"

MutableByteSpan FindPendingValue(const char16_t* name, const EFI_GUID& guid) {
  auto* services = LocateProtocol<SETUP_SERVICES_INTERFACE>();
  void* data = nullptr;
  size_t size = 0;
  if (!services || EFI_ERROR(services->FindCachedVariable(name, &guid, &data, &size))) return {};
  return {static_cast<uint8_t*>(data), size};
}
