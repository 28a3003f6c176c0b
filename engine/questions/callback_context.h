// Whose question the engine is calling about, for the driver's calls back into the browser.
#pragma once

#include "engine/tables/records.h"
#include "platform/scope.h"

struct CallbackContext {
  EFI_HII_HANDLE HiiHandle = nullptr;
  uint32_t Variable = kNoVariable;  // What a driver means when it names no variable.
};

// That of the innermost call; empty outside any.
CallbackContext GetCallbackContext();

// The driver's Config Access protocol, or null.
const EFI_HII_CONFIG_ACCESS_PROTOCOL* FindConfigAccess(EFI_HII_HANDLE handle);

// Brackets a call into a driver's configuration functions: sets gInCallback and the context.
class [[nodiscard]] DriverCall {
 public:
  explicit DriverCall(CallbackContext context);

 private:
  ScopedValue<CallbackContext> Context_;
  ScopedValue<bool> InCallback_;
};
