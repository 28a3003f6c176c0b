#include "engine/questions/callback_context.h"

#include "engine/forms/export.h"
#include "engine/state.h"
#include "platform/protocol.h"

namespace {

constinit CallbackContext gCallbackContext;

}  // namespace

CallbackContext GetCallbackContext() { return gCallbackContext; }

const EFI_HII_CONFIG_ACCESS_PROTOCOL* FindConfigAccess(EFI_HII_HANDLE handle) {
  return HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(GetHiiDriverHandle(handle));
}

DriverCall::DriverCall(CallbackContext context)
    : Context_(gCallbackContext, context), InCallback_(gInCallback, true) {}
