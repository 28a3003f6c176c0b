#include "engine/form_browser.h"

#include "engine/forms/export.h"
#include "engine/hii/strings.h"
#include "engine/post_message.h"
#include "engine/state.h"
#include "engine/upcalls.h"
#include "engine/variables/browser_data.h"
#include "engine/variables/cache.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/scope.h"
#include "platform/uefi/console.h"
#include "resources/strings.h"

namespace {

EFI_STATUS KeepFormSetHandles(std::span<const EFI_HII_HANDLE> handles,
                              Vector<EFI_HII_HANDLE>& accepted) {
  for (EFI_HII_HANDLE handle : handles) {
    Ref<IfrPackage> package;
    const EFI_STATUS status = ExportFormPackage(handle, package);
    if (status == EFI_OUT_OF_RESOURCES) return status;
    if (!EFI_ERROR(status) && !accepted.Append(handle)) return EFI_OUT_OF_RESOURCES;
  }
  return accepted.empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS RunSetupFor(const SendFormRequest& request) {
  const ScopedValue current{gSendForm, &request};
  if (gVariableCache.empty()) {
    FreeStoredValueCopy();
    const EFI_STATUS status = LoadVariableCache();
    if (EFI_ERROR(status)) return status;
  }
  // The caller may be a notification function, under which no key would ever arrive.
  const ScopedTpl level{TPL_APPLICATION};
  UpdateVersionAndTitleStrings();
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  // Whether POST is to enter setup is not for this run to decide.
  const ScopedValue setupRequest{gEnterSetup, gEnterSetup};
  StopHotKeyPollTimer();
  return RunGraphicalSetup();
}

// Never reports an action: a run that needs a reset does not return.
EFI_STATUS SendForm(const EFI_FORM_BROWSER2_PROTOCOL* /*self*/, const EFI_HII_HANDLE* handles,
                    size_t handleCount, const EFI_GUID* formSetGuid, EFI_FORM_ID /*formId*/,
                    const EFI_SCREEN_DESCRIPTOR* /*screen*/,
                    EFI_BROWSER_ACTION_REQUEST* /*actionRequest*/) {
  if (gSetupRunning || HasTextApplication()) {
    ShowNotice(FetchHiiString(Str::NestedSendFormTitle).c_str(),
               FetchHiiString(Str::NestedSendForm).c_str());
    return EFI_UNSUPPORTED;
  }
  const ScopeExit dropStoredValues{FreeStoredValueCopy};
  if (!handles || handleCount == 0) return EFI_INVALID_PARAMETER;
  EnsurePostScreenStarted();

  Vector<EFI_HII_HANDLE> accepted;
  const EFI_STATUS status = KeepFormSetHandles({handles, handleCount}, accepted);
  return EFI_ERROR(status) ? status : RunSetupFor({accepted, formSetGuid});
}

EFI_STATUS CopyToCaller(const WideString& text, size_t& size, char16_t* buffer) {
  const bool fits = size >= text.ByteSize();
  size = text.ByteSize();
  if (!fits) return EFI_BUFFER_TOO_SMALL;
  CopyText({buffer, text.size() + 1}, text);
  return EFI_SUCCESS;
}

EFI_STATUS BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL* /*self*/, size_t* resultsSize,
                           char16_t* results, bool retrieve, const EFI_GUID* variableGuid,
                           const char16_t* variableName) {
  if (!gInCallback && !gLoadingDefaults) return EFI_UNSUPPORTED;
  if (!resultsSize || (*resultsSize != 0 && !results)) return EFI_INVALID_PARAMETER;

  uint32_t index = 0;
  EFI_STATUS status = FindBrowserVariable(variableGuid, variableName, index);
  if (EFI_ERROR(status)) return status;
  // Drivers commonly leave the size at 0 when they set, so only the terminator ends their text.
  if (!retrieve) return SetPendingBlocks(index, ViewOf(results));

  const SecretString blocks = GetPendingBlocks(index);
  return blocks ? CopyToCaller(blocks, *resultsSize, results) : EFI_OUT_OF_RESOURCES;
}

}  // namespace

constinit EFI_FORM_BROWSER2_PROTOCOL gFormBrowser{SendForm, BrowserCallback};

void RemoveOtherFormBrowsers() {
  for (EFI_HANDLE handle : LocateHandles(EFI_FORM_BROWSER2_PROTOCOL::kGuid)) {
    auto* browser = HandleProtocol<EFI_FORM_BROWSER2_PROTOCOL>(handle);
    if (browser != &gFormBrowser) UninstallProtocol(handle, browser);
  }
}
