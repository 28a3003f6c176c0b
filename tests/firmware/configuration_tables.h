// The system table's list of configuration tables, and the HOB list that is one of them.
#pragma once

#include "platform/uefi/hob.h"
#include "platform/uefi/system_table.h"
#include "tests/firmware/common.h"

namespace firmware {

class ConfigurationTables : Pinned {
 public:
  explicit ConfigurationTables(EFI_SYSTEM_TABLE& systemTable) : SystemTable_(systemTable) {}

  // A null `table` removes the entry.
  EFI_STATUS Install(const EFI_GUID* guid, void* table);

 private:
  EFI_SYSTEM_TABLE& SystemTable_;
  std::vector<EFI_CONFIGURATION_TABLE> Entries_;
};

// Starts as the hand-off HOB of a normal boot. It stays at one address while it grows.
class HobList : Pinned {
 public:
  explicit HobList(ConfigurationTables& tables);

  void SetBootMode(EFI_BOOT_MODE mode);
  void AddGuidHob(const EFI_GUID& name, ByteSpan data);
  void Add(uint16_t type, ByteSpan body);

 private:
  Bytes List_;
  size_t EndOffset_ = 0;
};

}  // namespace firmware
