#include "engine/hii/protocols.h"

#include "engine/status_code.h"
#include "platform/protocol.h"

namespace {

constinit EFI_UNICODE_COLLATION_PROTOCOL* gUnicodeCollation = nullptr;

void ForgetProtocols() {
  gHiiFont = nullptr;
  gHiiDatabase = nullptr;
  gHiiString = nullptr;
  gHiiConfigRouting = nullptr;
  gUnicodeCollation = nullptr;
}

template <typename Protocol>
bool LocateOnce(Protocol*& protocol, const char* name) {
  if (!protocol)
    protocol = ForgetWithFirmware(ForgetProtocols) ? LocateProtocol<Protocol>() : nullptr;
  if (!protocol) DebugPrint("the firmware has no HII %a protocol\n", name);
  return protocol != nullptr;
}

}  // namespace

EFI_STATUS LocateHiiProtocols() {
  const bool found = LocateOnce(gHiiFont, "Font") && LocateOnce(gHiiDatabase, "Database") &&
                     LocateOnce(gHiiString, "String") &&
                     LocateOnce(gHiiConfigRouting, "Config Routing");
  return found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation() {
  if (gUnicodeCollation || !ForgetWithFirmware(ForgetProtocols)) return gUnicodeCollation;
  gUnicodeCollation = LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>();
  if (!gUnicodeCollation) {
    gUnicodeCollation = LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>(kUnicodeCollation1Guid);
  }
  return gUnicodeCollation;
}
