#include "engine/hii/protocols.h"

#include "platform/protocol.h"

namespace {

template <typename Protocol>
bool LocateOnce(Protocol*& protocol) {
  if (!protocol) protocol = LocateProtocol<Protocol>();
  return protocol != nullptr;
}

}  // namespace

EFI_STATUS LocateHiiProtocols() {
  const bool found = LocateOnce(gHiiFont) && LocateOnce(gHiiDatabase) && LocateOnce(gHiiString) &&
                     LocateOnce(gHiiConfigRouting);
  return found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation() {
  auto* collation = LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>();
  return collation ? collation
                   : LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>(kUnicodeCollation1Guid);
}
