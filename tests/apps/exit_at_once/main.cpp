// A boot loader whose first act ends QEMU, so that QEMU's run time is the time to boot.
#include "platform/processor.h"
#include "platform/uefi/system_table.h"

extern "C" EFI_STATUS TestMain(EFI_HANDLE /*image*/, EFI_SYSTEM_TABLE* /*systemTable*/) {
  constexpr uint16_t kDebugExitPort = 0xF4;
  WritePort8(kDebugExitPort, 0);
  return EFI_UNSUPPORTED;
}
