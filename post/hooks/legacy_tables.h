// Copies of the ACPI and SMBIOS entry points below 1 MiB, for systems that search for them there.
#pragma once

// Places the copies before a UEFI boot, unless the legacy region has been closed.
void PublishFirmwareTablesOnce();

// Erases the ACPI copy before a legacy boot, for which the legacy BIOS makes its own.
void ClearLegacyAcpiPointerCopy();
