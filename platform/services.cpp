#include "platform/services.h"

#include <span>

constinit EFI_HANDLE gImageHandle = nullptr;
constinit EFI_SYSTEM_TABLE* gST = nullptr;
constinit EFI_BOOT_SERVICES* gBS = nullptr;
constinit EFI_RUNTIME_SERVICES* gRT = nullptr;

void InitPlatform(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  gImageHandle = image;
  gST = systemTable;
  gBS = systemTable->BootServices;
  gRT = systemTable->RuntimeServices;
}

void* FindConfigurationTable(const EFI_GUID& guid) {
  for (const auto& entry : std::span{gST->ConfigurationTable, gST->NumberOfTableEntries}) {
    if (entry.VendorGuid == guid) return entry.VendorTable;
  }
  return nullptr;
}

void RefreshTableCrc(EFI_TABLE_HEADER& table) {
  uint32_t crc = 0;
  table.CRC32 = 0;
  gBS->CalculateCrc32(&table, table.HeaderSize, &crc);
  table.CRC32 = crc;
}
