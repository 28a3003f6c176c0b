#include "post/hooks/legacy_tables.h"

#include <array>

#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_hooks.h"
#include "platform/uefi/acpi.h"
#include "post/board_setup.h"

namespace {

constexpr EFI_GUID kAcpi10TableGuid{
    0xEB9D2D30, 0x2D88, 0x11D3, {0x9A, 0x16, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
constexpr EFI_GUID kSmbiosTableGuid{
    0xEB9D2D31, 0x2D88, 0x11D3, {0x9A, 0x16, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

constinit LEGACY_REGION_COPY gRsdpCopy{};

// While it lives, writes to 0xE0000-0xFFFFF reach memory instead of the flash chip.
class [[nodiscard]] WritableShadowRegion {
 public:
  WritableShadowRegion() { Exchange(); }
  WritableShadowRegion(const WritableShadowRegion&) = delete;
  WritableShadowRegion& operator=(const WritableShadowRegion&) = delete;
  ~WritableShadowRegion() { Exchange(); }

 private:
  static constexpr uint32_t kSystemConfigurationMsr = 0xC0010010;
  static constexpr uint64_t kFixedRangeRouting = 0b11 << 18;
  static constexpr uint64_t kReadAndWriteMemory = 0x1818181818181818;

  void Exchange() {
    const uint64_t configuration = ReadMsr(kSystemConfigurationMsr);
    WriteMsr(kSystemConfigurationMsr, configuration | kFixedRangeRouting);
    for (auto& [msr, value] : Ranges_) WriteMsr(msr, std::exchange(value, ReadMsr(msr)));
    WriteMsr(kSystemConfigurationMsr, configuration);
  }

  // The fixed-range MTRRs, each with the value that is not in force.
  std::array<std::pair<uint32_t, uint64_t>, 4> Ranges_{{{0x26E, kReadAndWriteMemory},
                                                        {0x26F, kReadAndWriteMemory},
                                                        {0x26C, kReadAndWriteMemory},
                                                        {0x26D, kReadAndWriteMemory}}};
};

}  // namespace

void PublishFirmwareTablesOnce() {
  constexpr size_t kAlignment = 16;
  constexpr size_t kRsdpSize = 36;
  constexpr size_t kSmbiosEntryPointSize = 31;
  constexpr char kRegionSignature[] = "IFE$";

  const void* rsdp = FindConfigurationTable(kAcpi20TableGuid);
  if (!rsdp) rsdp = FindConfigurationTable(kAcpi10TableGuid);
  auto* region = LocateProtocol<LEGACY_REGION_COPY_PROTOCOL>();
  if (!rsdp || !region || VariableExists(u"Exitflag", LEGACY_REGION_COPY_PROTOCOL::kGuid)) return;

  region->Place(rsdp, kAlignment, kRsdpSize, &gRsdpCopy);
  region->Place(kRegionSignature, kAlignment, sizeof(kRegionSignature), nullptr);
  if (const void* smbios = FindConfigurationTable(kSmbiosTableGuid)) {
    region->Place(smbios, kAlignment, kSmbiosEntryPointSize, nullptr);
  }
}

void ClearLegacyAcpiPointerCopy() {
  if (gRsdpCopy.Address == 0) return;
  if (GetSetupByte(ReadStoredSetup(), SetupByte::CsmState) != kCsmEnabled) return;
  const WritableShadowRegion writable;
  for (uint64_t i = 0; i < gRsdpCopy.Length; ++i) WritePhysical8(gRsdpCopy.Address + i, 0);
}
