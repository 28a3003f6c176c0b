// The compatibility support module: its table of legacy (BBS) boot devices, and booting them.
#pragma once

#include "platform/uefi/device_path.h"

// BootPriority values with a meaning of their own. Any lower value is a rank, 0 being the first.
constexpr uint16_t BBS_DO_NOT_BOOT_FROM = 0xFFFC;
constexpr uint16_t BBS_LOWEST_PRIORITY = 0xFFFD;
constexpr uint16_t BBS_UNPRIORITIZED_ENTRY = 0xFFFE;
constexpr uint16_t BBS_IGNORE_ENTRY = 0xFFFF;

struct [[gnu::packed]] BBS_TABLE {
  uint16_t BootPriority;
  uint32_t Bus;
  uint32_t Device;
  uint32_t Function;
  uint8_t Reserved1[6];
  uint16_t DeviceType;
  uint8_t Reserved2[6];
  uint16_t DescStringOffset;  // The real-mode address of an ASCII name, or 0:0.
  uint16_t DescStringSegment;
  uint8_t Reserved3[20];
  uint8_t AssignedDriveNumber;
  uint8_t Reserved4[8];
  EFI_HANDLE Controller;
};
static_assert(offsetof(BBS_TABLE, DeviceType) == 20);
static_assert(offsetof(BBS_TABLE, DescStringOffset) == 28);
static_assert(offsetof(BBS_TABLE, AssignedDriveNumber) == 52);
static_assert(sizeof(BBS_TABLE) == 69);

// One ATA channel with the IDENTIFY data of its two drives.
struct [[gnu::packed]] HDD_INFO {
  uint16_t Status;
  uint32_t Bus;
  uint32_t Device;
  uint32_t Function;
  uint8_t Reserved[7];
  uint16_t IdentifyDrive[2][256];
};
static_assert(sizeof(HDD_INFO) == 1045);

// The node by which the firmware ties a Block I/O handle to a legacy drive.
constexpr uint8_t BBS_LEGACY_DRIVE_DP = 0x09;

struct [[gnu::packed]] LEGACY_DRIVE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t Bus;
  uint8_t Device;
  uint8_t Function;
  uint8_t DriveNumber;
};
static_assert(sizeof(LEGACY_DRIVE_DEVICE_PATH) == 8);

struct EFI_LEGACY_BIOS_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xDB9A1E3D, 0x45CB, 0x4ABB, {0x85, 0x3B, 0xE5, 0x38, 0x7F, 0xDB, 0x2E, 0x2D}};

  void* Reserved1[4];
  // Boots by the priorities in the BBS table. Returns only when nothing could be booted.
  EFI_STATUS (*LegacyBoot)(EFI_LEGACY_BIOS_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* option,
                           uint32_t loadOptionsSize, void* loadOptions);
  void* Reserved2;
  // Both tables stay the module's own, and the caller writes its priorities into the second.
  EFI_STATUS (*GetBbsInfo)(EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* hddCount, HDD_INFO** hddInfo,
                           uint16_t* bbsCount, BBS_TABLE** bbsTable);
};
static_assert(offsetof(EFI_LEGACY_BIOS_PROTOCOL, GetBbsInfo) == 48);
