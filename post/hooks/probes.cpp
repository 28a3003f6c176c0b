#include "post/hooks/probes.h"

#include "platform/pci_express.h"
#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/services.h"
#include "platform/uefi/pci.h"

bool IsCpuFamily17Model08() {
  constexpr uint32_t kExtendedSignatureLeaf = 0x80000001;
  constexpr uint32_t kFamilyAndModel = 0x00FF0FF0;
  constexpr uint32_t kFamily17Model08 = 0x00800F80;
  return (Cpuid(kExtendedSignatureLeaf).Eax & kFamilyAndModel) == kFamily17Model08;
}

bool IsChipsetSataController(size_t device, size_t function, uint32_t id) {
  constexpr uint32_t kIds[] = {0x43B51022, 0x43B61022, 0x43B71022,
                               0x43B81022, 0x43C81022, kUnlabelledChipsetSataId};
  return device == 0 && function == 1 && std::ranges::count(kIds, id) > 0;
}

bool IsSataOrNvmeController(DevicePathView path) {
  constexpr uint32_t kClassRegister = 0x08;
  constexpr uint32_t kSataClass = 0x0106;
  constexpr uint32_t kNvmClass = 0x0108;
  auto* pci =
      HandleProtocol<EFI_PCI_IO_PROTOCOL>(LocateDevice(EFI_PCI_IO_PROTOCOL::kGuid, path).Handle);
  size_t segment = 0;
  size_t bus = 0;
  size_t device = 0;
  size_t function = 0;
  if (!pci || EFI_ERROR(pci->GetLocation(pci, &segment, &bus, &device, &function))) return false;

  const uint64_t registers = PciExpressAddress(
      {static_cast<uint8_t>(bus), static_cast<uint8_t>(device), static_cast<uint8_t>(function)});
  if (IsChipsetSataController(device, function, ReadPhysical32(registers))) return false;
  const uint32_t classCode = ReadPhysical32(registers + kClassRegister) >> 16;
  return classCode == kSataClass || classCode == kNvmClass;
}
