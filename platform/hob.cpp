#include "platform/hob.h"

#include "platform/services.h"

namespace {

template <typename Hob>
const Hob* AsHob(const EFI_HOB_GENERIC_HEADER* hob) {
  return hob && hob->HobLength >= sizeof(Hob) ? reinterpret_cast<const Hob*>(hob) : nullptr;
}

}  // namespace

const EFI_HOB_GENERIC_HEADER* GetHobList() {
  return static_cast<const EFI_HOB_GENERIC_HEADER*>(FindConfigurationTable(kHobListGuid));
}

EFI_BOOT_MODE GetBootMode() {
  const auto* handOff = AsHob<EFI_HOB_HANDOFF_INFO_TABLE>(GetHobList());
  const bool present = handOff && handOff->Header.HobType == EFI_HOB_TYPE_HANDOFF;
  return present ? handOff->BootMode : BOOT_WITH_FULL_CONFIGURATION;
}

const EFI_HOB_GENERIC_HEADER* FindNextHob(uint16_t type, const EFI_HOB_GENERIC_HEADER* after) {
  const EFI_HOB_GENERIC_HEADER* hob = after;
  while (hob && hob->HobType != EFI_HOB_TYPE_END_OF_HOB_LIST && hob->HobLength >= sizeof(*hob)) {
    hob = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(reinterpret_cast<const uint8_t*>(hob) +
                                                          hob->HobLength);
    if (hob->HobType == type) return AsHob<EFI_HOB_GENERIC_HEADER>(hob);
  }
  return nullptr;
}

const EFI_HOB_UEFI_CAPSULE* FindNextCapsuleHob(const EFI_HOB_GENERIC_HEADER* after) {
  return AsHob<EFI_HOB_UEFI_CAPSULE>(FindNextHob(EFI_HOB_TYPE_UEFI_CAPSULE, after));
}

const EFI_HOB_MEMORY_ALLOCATION_HEADER* FindStackHob() {
  const EFI_HOB_GENERIC_HEADER* hob = GetHobList();
  while ((hob = FindNextHob(EFI_HOB_TYPE_MEMORY_ALLOCATION, hob))) {
    const auto* allocation = AsHob<EFI_HOB_MEMORY_ALLOCATION_HEADER>(hob);
    if (allocation && allocation->Name == kHobMemoryAllocStackGuid) return allocation;
  }
  return nullptr;
}
