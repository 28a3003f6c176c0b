#include "tests/firmware/acpi_tables.h"

#include <numeric>

namespace firmware {

AcpiTables::AcpiTables(HandleDatabase& handles, MemoryPool& pool)
    : Device(handles),
      Pool_(pool),
      Protocol_{{Thunk<&AcpiTables::Install>::Call, Thunk<&AcpiTables::Uninstall>::Call}, this} {
  Offer(&Protocol_);
  Plug();
}

std::vector<Bytes> AcpiTables::Find(uint32_t signature) const {
  std::vector<Bytes> found;
  for (const auto& [key, table] : Tables_) {
    if (ReadAt<uint32_t>(table, 0) == signature) found.push_back(table);
  }
  return found;
}

EFI_STATUS AcpiTables::Install(const void* table, size_t size, size_t* key) {
  if (!table || !key) return EFI_INVALID_PARAMETER;
  Bytes copy = ToBytes({static_cast<const uint8_t*>(table), size});
  const auto header = ReadAt<EFI_ACPI_DESCRIPTION_HEADER>(copy, 0);
  if (!header || header->Length != size) return EFI_INVALID_PARAMETER;
  if (Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;
  copy[offsetof(EFI_ACPI_DESCRIPTION_HEADER, Checksum)] -=
      std::accumulate(copy.begin(), copy.end(), uint8_t{0});
  *key = ++LastKey_;
  Tables_[*key] = std::move(copy);
  return EFI_SUCCESS;
}

EFI_STATUS AcpiTables::Uninstall(size_t key) {
  return Tables_.erase(key) != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

}  // namespace firmware
