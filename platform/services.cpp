#include "platform/services.h"

#include <algorithm>
#include <array>
#include <span>

constinit EFI_HANDLE gImageHandle = nullptr;
constinit EFI_SYSTEM_TABLE* gST = nullptr;
constinit EFI_BOOT_SERVICES* gBS = nullptr;
constinit EFI_RUNTIME_SERVICES* gRT = nullptr;

namespace {

// As many as the driver has such globals, with room to spare.
constexpr size_t kMostForgetters = 16;
constinit std::array<void (*)(), kMostForgetters> gForgetters{};
constinit size_t gForgetterCount = 0;

void ForgetWhatTheFirmwareGave() {
  for (void (*forget)() : std::span{gForgetters}.first(gForgetterCount)) forget();
  gForgetterCount = 0;
}

}  // namespace

bool ForgetWithFirmware(void (*forget)()) {
  const auto registered = std::span{gForgetters}.first(gForgetterCount);
  if (std::ranges::find(registered, forget) != registered.end()) return true;
  if (gForgetterCount == gForgetters.size()) return false;
  gForgetters[gForgetterCount++] = forget;
  return true;
}

void InitPlatform(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  if (systemTable != gST) ForgetWhatTheFirmwareGave();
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
