// A boot loader that reports which disk it came from, leaves the display in another mode, and
// returns.
#include "platform/device_path.h"
#include "platform/protocol.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/image.h"
#include "tests/apps/report.h"

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  auto* gop = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  gop->SetMode(gop, (gop->Mode->Mode + 1) % gop->Mode->MaxMode);

  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  const auto port = DevicePathOf(loaded->DeviceHandle).Find(MESSAGING_DEVICE_PATH, MSG_SATA_DP);
  Report("started from port %d", port ? ReadAt<uint16_t>(port->Data(), 0).value_or(0) : 0);
  return EFI_ABORTED;
}
