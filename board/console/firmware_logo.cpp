#include "board/console/firmware_logo.h"

#include "platform/protocol.h"
#include "platform/uefi/acpi_sdt.h"

namespace board {

void WithdrawFirmwareLogo() {
  const auto* const tables = LocateProtocol<EFI_ACPI_SDT_PROTOCOL>();
  auto* const acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!tables || !acpi) return;

  const EFI_ACPI_DESCRIPTION_HEADER* table = nullptr;
  uint32_t version = 0;
  size_t key = 0;
  for (size_t index = 0; !EFI_ERROR(tables->GetAcpiTable(index, &table, &version, &key)); ++index) {
    if (table->Signature != AcpiSignature("BGRT")) continue;
    acpi->UninstallAcpiTable(acpi, key);
    return;
  }
}

}  // namespace board
