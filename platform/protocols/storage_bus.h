// Where a disk is plugged in, as the board's storage driver tells it on the disk's handle.
#pragma once

#include "platform/uefi/base.h"

struct EFI_PCI_IO_PROTOCOL;

// The storage driver's own records, as far as they lead from a disk to its PCI function.
struct STORAGE_CONTROLLER_RECORD {
  uint8_t Reserved[120];
  EFI_PCI_IO_PROTOCOL* PciIo;
};

struct STORAGE_DEVICE_RECORD {
  uint8_t Reserved[848];
  STORAGE_CONTROLLER_RECORD* Controller;
};

struct STORAGE_BUS_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xD432A67F, 0x14DC, 0x484B, {0xB3, 0xBB, 0x3F, 0x02, 0x91, 0x84, 0x93, 0x27}};

  void* Reserved[5];
  // `unit` is the port-multiplier port, or the device number on an ATA channel.
  EFI_STATUS (*GetPort)(STORAGE_BUS_PROTOCOL* self, uint32_t* port, uint32_t* unit);
  STORAGE_DEVICE_RECORD* Device;
};
static_assert(offsetof(STORAGE_BUS_PROTOCOL, Device) == 48);
