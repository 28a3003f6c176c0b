// The flash driver as an image of its own, which the update utility starts from a .CAP file.
#include "board/flash/flash_driver.h"
#include "platform/protocol.h"
#include "platform/uefi/image.h"

extern "C" EFI_STATUS FlashDriverEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  // The utility takes the protocol away before it unloads us, and we hold nothing else.
  if (auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->Unload = [](EFI_HANDLE /*image*/) { return EFI_SUCCESS; };
  }
  return board::InstallFlashDriver();
}
