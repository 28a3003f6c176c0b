// The driver's Form Browser2 protocol, through which other drivers show their forms and reach the
// pending values of their variables.
#pragma once

#include <span>

#include "platform/bytes.h"
#include "platform/uefi/hii.h"

// What the SendForm call that is under way asked for.
struct SendFormRequest {
  std::span<const EFI_HII_HANDLE> Handles;  // Only those that have a form set.
  const EFI_GUID* FormSetGuid = nullptr;    // Null for all of their form sets.
};

// Null outside SendForm.
inline constinit const SendFormRequest* gSendForm = nullptr;

extern EFI_FORM_BROWSER2_PROTOCOL gFormBrowser;

// Uninstalls the browser that another driver has installed: a system has only one.
void RemoveOtherFormBrowsers();

// Makes `block` the pending value of a variable, through whichever browser is installed. Works only
// inside a driver's callback or while defaults are loaded.
EFI_STATUS SetBrowserVariableData(ByteSpan block, const EFI_GUID& guid, const char16_t* name);
