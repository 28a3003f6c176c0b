// The PCI Root Bridge I/O protocol, as far as configuration space.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

enum EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH : uint32_t {
  EfiPciWidthUint8,
  EfiPciWidthUint16,
  EfiPciWidthUint32,
  EfiPciWidthUint64,
};

constexpr uint64_t EFI_PCI_ADDRESS(uint8_t bus, uint8_t device, uint8_t function, uint8_t offset) {
  return uint64_t{bus} << 24 | uint64_t{device} << 16 | uint64_t{function} << 8 | offset;
}

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x2F707EBB, 0x4A1A, 0x11D4, {0x9A, 0x38, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

  using Transfer = EFI_STATUS (*)(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL* self,
                                  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width, uint64_t address,
                                  size_t count, void* buffer);
  struct Access {
    Transfer Read;
    Transfer Write;
  };

  EFI_HANDLE ParentHandle;
  void* PollMem;
  void* PollIo;
  Access Mem;
  Access Io;
  Access Pci;
};
static_assert(offsetof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL, Pci) == 56);
