#include "update/net/usb_copy.h"

#include "engine/files/volume.h"
#include "engine/status_code.h"
#include "platform/device_path.h"
#include "platform/protocol.h"

namespace net {
namespace {

bool IsUsbOnRootBus(DevicePathView path) {
  constexpr std::pair<uint8_t, uint8_t> kFirstNodes[] = {{ACPI_DEVICE_PATH, ACPI_DP},
                                                         {HARDWARE_DEVICE_PATH, HW_PCI_DP},
                                                         {MESSAGING_DEVICE_PATH, MSG_USB_DP}};
  for (const auto& [type, subType] : kFirstNodes) {
    const auto node = path.First();
    if (!node || !node->Is(type, subType)) return false;
    path = path.After(*node);
  }
  return true;
}

}  // namespace

void CopyFileToUSB(const char16_t* name, ByteSpan contents) {
  DebugPrint("CopyFileToUSB\ngStg2BackupFileNames1[0].FileName = %s\n", name);
  for (EFI_HANDLE volume : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    if (!IsUsbOnRootBus(DevicePathOf(volume))) continue;
    DebugPrint("QPL #1 found usb device\n");
    DebugPrint("QPL #4 FileHandleWrite Status = %r\n", ReplaceFile(volume, name, contents));
  }
}

}  // namespace net
