#include "board/board.h"

#include "board/boot_options.h"
#include "board/console/firmware_logo.h"
#include "board/console/font.h"
#include "board/console/keyboard.h"
#include "board/console/panel.h"
#include "board/debug_log.h"
#include "board/digital_signature.h"
#include "board/flash/flash_driver.h"
#include "board/forms/publish.h"
#include "board/hardware/fan_chip.h"
#include "board/hardware/sensors.h"
#include "board/hardware/system_information.h"
#include "board/image_provider.h"
#include "board/locked_variables.h"
#include "board/network/cards.h"
#include "board/platform_info.h"
#include "board/screen_keyboard/window.h"
#include "board/tablet.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/firmware_volume.h"

namespace board {
namespace {

// What the driver looks for as it starts, or at any time later.
void InstallServices() {
  StartDebugLog();
  PublishLanguageCodes();
  InstallPlatformInfo();
  InstallDigitalSignature();
  WithdrawFirmwareLogo();
  InstallPanelEdid();
  PublishConsoleFont();
  InstallKeyCodeInput();
  InstallTabletPointer();
  InstallScreenKeyboard();
  InstallImageProvider();
  InstallNetworkServices();
  PublishForms();
  // These go by the settings, which the forms have created by now.
  InstallSystemInformation();
  InstallFanChip();
  InstallSensors();
}

EFI_STATUS StartDrivers(ByteSpan volume) {
  auto* dxe = static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(EFI_DXE_SERVICES::kGuid));
  if (!dxe) return EFI_UNSUPPORTED;
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status = dxe->ProcessFirmwareVolume(volume.data(), volume.size(), &handle);
  if (EFI_ERROR(status)) return status;
  InstallFlashDriver();

  // The dispatcher keeps a driver's failure to itself; a missing interface is all that we see.
  dxe->Dispatch();
  return IsProtocolInstalled(POST_SERVICES_INTERFACE::kGuid) ? EFI_SUCCESS : EFI_NOT_STARTED;
}

}  // namespace

void ConnectAllControllers() {
  for (EFI_HANDLE handle : LocateAllHandles())
    gBS->ConnectController(handle, nullptr, nullptr, true);
}

EFI_STATUS PowerOn(ByteSpan volume) {
  RemoveHostFirmwareMenu();
  InstallServices();
  return StartDrivers(volume);
}

}  // namespace board
