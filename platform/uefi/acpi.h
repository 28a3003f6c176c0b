// ACPI tables: how they are found and installed, and the boot graphics table.
#pragma once

#include "platform/uefi/base.h"

// Names the configuration table that points at the root pointer.
constexpr EFI_GUID kAcpi20TableGuid{
    0x8868E871, 0xE4F1, 0x11D3, {0xBC, 0x22, 0x00, 0x80, 0xC7, 0x3C, 0x88, 0x81}};

struct [[gnu::packed]] EFI_ACPI_ROOT_SYSTEM_DESCRIPTION_POINTER {
  char Signature[8];
  uint8_t Checksum;
  char OemId[6];
  uint8_t Revision;
  uint32_t RsdtAddress;
  uint32_t Length;
  uint64_t XsdtAddress;
  uint8_t ExtendedChecksum;
  uint8_t Reserved[3];
};
static_assert(sizeof(EFI_ACPI_ROOT_SYSTEM_DESCRIPTION_POINTER) == 36);

struct [[gnu::packed]] EFI_ACPI_DESCRIPTION_HEADER {
  uint32_t Signature;
  uint32_t Length;
  uint8_t Revision;
  uint8_t Checksum;
  char OemId[6];
  uint64_t OemTableId;
  uint32_t OemRevision;
  uint32_t CreatorId;
  uint32_t CreatorRevision;
};
static_assert(sizeof(EFI_ACPI_DESCRIPTION_HEADER) == 36);

// A table's signature, from its four letters.
constexpr uint32_t AcpiSignature(const char (&letters)[5]) {
  return static_cast<uint32_t>(letters[0] | letters[1] << 8 | letters[2] << 16 | letters[3] << 24);
}

// Tells the operating system which logo is on the screen, and where.
struct [[gnu::packed]] EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE {
  EFI_ACPI_DESCRIPTION_HEADER Header;
  uint16_t Version;
  uint8_t Status;
  uint8_t ImageType;
  uint64_t ImageAddress;
  uint32_t ImageOffsetX;
  uint32_t ImageOffsetY;
};
static_assert(sizeof(EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE) == 56);

constexpr uint16_t EFI_ACPI_BGRT_VERSION = 1;
constexpr uint8_t EFI_ACPI_BGRT_STATUS_DISPLAYED = 0x01;
constexpr uint8_t EFI_ACPI_BGRT_IMAGE_TYPE_BMP = 0;

struct EFI_ACPI_TABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xFFE06BDD, 0x6107, 0x46A6, {0x7B, 0xB2, 0x5A, 0x9C, 0x7E, 0xC5, 0x27, 0x5C}};

  // Installs a copy of the table, and sets the copy's checksum.
  EFI_STATUS (*InstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* self, const void* table, size_t size,
                                 size_t* key);
  EFI_STATUS (*UninstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* self, size_t key);
};
static_assert(sizeof(EFI_ACPI_TABLE_PROTOCOL) == 16);
