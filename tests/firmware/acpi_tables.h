// The ACPI Table protocol, which keeps copies of the tables for a test to read.
#pragma once

#include "platform/uefi/acpi.h"
#include "tests/firmware/handle_database.h"

namespace firmware {

class AcpiTables : public Device {
 public:
  AcpiTables(HandleDatabase& handles, MemoryPool& pool);

  // The installed tables with this signature, oldest first.
  std::vector<Bytes> Find(uint32_t signature) const;

 private:
  EFI_STATUS Install(const void* table, size_t size, size_t* key);
  EFI_STATUS Uninstall(size_t key);

  MemoryPool& Pool_;
  Bound<EFI_ACPI_TABLE_PROTOCOL> Protocol_;
  std::map<size_t, Bytes> Tables_;
  size_t LastKey_ = 0;
};

}  // namespace firmware
