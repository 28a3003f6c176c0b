// Holds our UEFI declarations and the in-process UEFI's behaviour against real firmware.
#include "platform/format.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/console.h"
#include "platform/uefi/driver_model.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/image.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/status_code.h"
#include "platform/uefi/storage.h"
#include "platform/uefi/usb.h"
#include "tests/apps/conformance/behaviour.h"

namespace {

constexpr EFI_GUID kPresentProtocols[] = {
    EFI_ACPI_TABLE_PROTOCOL::kGuid,
    EFI_BLOCK_IO_PROTOCOL::kGuid,
    EFI_COMPONENT_NAME_PROTOCOL::kGuid,
    EFI_COMPONENT_NAME2_PROTOCOL::kGuid,
    EFI_DECOMPRESS_PROTOCOL::kGuid,
    EFI_DEVICE_PATH_FROM_TEXT_PROTOCOL::kGuid,
    EFI_DEVICE_PATH_PROTOCOL::kGuid,
    EFI_DEVICE_PATH_TO_TEXT_PROTOCOL::kGuid,
    EFI_DISK_INFO_PROTOCOL::kGuid,
    EFI_DISK_IO_PROTOCOL::kGuid,
    EFI_DRIVER_BINDING_PROTOCOL::kGuid,
    EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid,
    EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL::kGuid,
    EFI_FORM_BROWSER2_PROTOCOL::kGuid,
    EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid,
    EFI_HII_CONFIG_ACCESS_PROTOCOL::kGuid,
    EFI_HII_IMAGE_PROTOCOL::kGuid,
    EFI_LOADED_IMAGE_PROTOCOL::kGuid,
    EFI_PCI_IO_PROTOCOL::kGuid,
    EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid,
    EFI_SIMPLE_POINTER_PROTOCOL::kGuid,
    EFI_ABSOLUTE_POINTER_PROTOCOL::kGuid,
    EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::kGuid,
    EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid,
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid,
    EFI_STATUS_CODE_PROTOCOL::kGuid,
    EFI_USB_IO_PROTOCOL::kGuid,
    kLoadedImageDevicePathGuid,
    kLzmaSectionGuid,
};

constexpr EFI_GUID kPresentTables[] = {EFI_DXE_SERVICES::kGuid, kAcpi20TableGuid, kHobListGuid};

template <typename... Values>
void Print(std::u16string_view format, const Values&... values) {
  gST->ConOut->OutputString(gST->ConOut, Formatted(format, values...).c_str());
}

void CheckGuids() {
  for (EFI_HANDLE handle : LocateAllHandles())
    gBS->ConnectController(handle, nullptr, nullptr, true);
  for (const EFI_GUID& guid : kPresentProtocols) {
    if (!IsProtocolInstalled(guid)) Print(u"WRONG: no protocol %g\r\n", guid);
  }
  for (const EFI_GUID& guid : kPresentTables) {
    if (!FindConfigurationTable(guid)) Print(u"WRONG: no table %g\r\n", guid);
  }
}

}  // namespace

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  CheckGuids();
  conformance::CheckBehaviour([](bool holds, const char* claim) {
    if (!holds) Print(u"WRONG: %s\r\n", claim);
  });
  Print(u"Checks done\r\n");
  return EFI_SUCCESS;
}
