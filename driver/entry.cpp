#include "driver/entry.h"

#include "engine/cleanup.h"
#include "engine/form_browser.h"
#include "engine/hii/protocols.h"
#include "engine/hii/strings.h"
#include "engine/hooks.h"
#include "engine/tables/setup_data.h"
#include "engine/variables/cache.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/stack_use.h"
#include "post/screen/console_arrival.h"
#include "post/services/post_services.h"
#include "textui/screen.h"

namespace {

// The firmware finds the strings among the image's resources. Without them the driver still boots
// the machine, so their absence is no reason to stop.
void RegisterOwnStrings() {
  const auto* strings =
      HandleProtocol<EFI_HII_PACKAGE_LIST_HEADER>(gImageHandle, kHiiPackageListProtocolGuid);
  EFI_HII_HANDLE handle = nullptr;
  if (strings &&
      !EFI_ERROR(gHiiDatabase->NewPackageList(gHiiDatabase, strings, nullptr, &handle))) {
    gModuleHiiHandle = handle;
  }
}

EFI_STATUS LoadEngine() {
  EFI_STATUS status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return status;
  RegisterOwnStrings();
  status = AllocateScreenBuffers();
  if (!EFI_ERROR(status)) status = LoadSetupDataBlob(gImageHandle);
  return EFI_ERROR(status) ? status : LoadVariableCache();
}

void UnloadEngine() {
  CleanupSetupEngine();
  FreeStoredValueCopy();
  UnloadSetupData();
  FreeScreenBuffers();
  if (gModuleHiiHandle) {
    gHiiDatabase->RemovePackageList(gHiiDatabase, std::exchange(gModuleHiiHandle, nullptr));
  }
}

// The two steps that can fail come first, and what could not be undone comes last. Notifications
// are held back meanwhile, so that nobody calls a driver that is half started.
EFI_STATUS PublishInterfaces() {
  const ScopedTpl holdNotifications{TPL_CALLBACK};
  EFI_HANDLE handle = nullptr;
  EFI_STATUS status = InstallProtocol(handle, &gPostServices);
  if (EFI_ERROR(status)) return status;
  status = RegisterConsoleNotifies();
  if (EFI_ERROR(status)) {
    UninstallProtocol(handle, &gPostServices);
    return status;
  }

  RunHook(HOOK_ENGINE_START);
  if (!EFI_ERROR(InstallProtocol(handle, &gFormBrowser))) RemoveOtherFormBrowsers();
  InstallProtocol(handle, &gLogoStatus);
  return EFI_SUCCESS;
}

EFI_STATUS SetupDriverEntry() {
  const EFI_STATUS status = LoadEngine();
  return EFI_ERROR(status) ? status : PublishInterfaces();
}

}  // namespace

extern "C" EFI_STATUS FoyerEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  // From here on the debug log can tell how deep the stack was used, which nothing else shows
  // before a deeper path overflows it.
  PaintUnusedStack();
  const EFI_STATUS status = SetupDriverEntry();
  if (EFI_ERROR(status)) UnloadEngine();
  return status;
}
