// A disk controller with its drives, through which an ATA command can be sent.
#pragma once

#include "platform/uefi/base.h"

struct [[gnu::packed]] ATA_COMMAND_BLOCK {
  uint8_t Reserved1[12];
  uint16_t Features;
  uint16_t SectorCount;
  uint8_t Reserved2[7];
  uint8_t Command;
  uint8_t Reserved3[25];
};
static_assert(offsetof(ATA_COMMAND_BLOCK, Command) == 23);
static_assert(sizeof(ATA_COMMAND_BLOCK) == 49);

// Positions in a drive's IDENTIFY data.
constexpr size_t kIdentifySataCapabilities = 76;
constexpr size_t kIdentifySataFeatures = 78;
constexpr size_t kIdentifySecurityStatus = 128;

struct DISK_CONTROLLER_DEVICE {
  DISK_CONTROLLER_DEVICE* Next;
  uint16_t Identify[256];
};

struct DISK_CONTROLLER_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xB2FA4764, 0x3B6E, 0x43D3, {0x91, 0xDF, 0x87, 0xD1, 0x5A, 0x3E, 0x56, 0x68}};

  DISK_CONTROLLER_DEVICE* FirstDevice;
  uint8_t Reserved[168];
  EFI_STATUS (*ExecuteCommand)(DISK_CONTROLLER_DEVICE* device, ATA_COMMAND_BLOCK command);
};
static_assert(offsetof(DISK_CONTROLLER_PROTOCOL, ExecuteCommand) == 176);
