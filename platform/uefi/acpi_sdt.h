// Lists the installed ACPI tables with the keys under which they can be removed.
#pragma once

#include "platform/uefi/acpi.h"

// The members that follow these two, which edit AML, are left out.
struct EFI_ACPI_SDT_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xEB97088E, 0xCFDF, 0x49C6, {0xBE, 0x4B, 0xD9, 0x06, 0xA5, 0xB2, 0x0E, 0x86}};

  uint32_t AcpiVersion;
  EFI_STATUS(*GetAcpiTable)
  (size_t index, const EFI_ACPI_DESCRIPTION_HEADER** table, uint32_t* version, size_t* key);
};
static_assert(offsetof(EFI_ACPI_SDT_PROTOCOL, GetAcpiTable) == 8);
