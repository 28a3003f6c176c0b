// Access to PCI devices, and the common part of their configuration space.
#pragma once

#include "platform/uefi/base.h"

struct PCI_DEVICE_INDEPENDENT_REGION {
  uint16_t VendorId;
  uint16_t DeviceId;
  uint16_t Command;
  uint16_t Status;
  uint8_t RevisionID;
  uint8_t ClassCode[3];  // Programming interface, subclass, base class.
  uint8_t CacheLineSize;
  uint8_t LatencyTimer;
  uint8_t HeaderType;
  uint8_t BIST;
};
static_assert(sizeof(PCI_DEVICE_INDEPENDENT_REGION) == 16);

constexpr uint32_t PCI_VENDOR_ID_OFFSET = 0x00;
constexpr uint32_t PCI_DEVICE_ID_OFFSET = 0x02;
constexpr uint32_t PCI_COMMAND_OFFSET = 0x04;
constexpr uint32_t PCI_CLASSCODE_OFFSET = 0x09;
constexpr uint32_t PCI_HEADER_TYPE_OFFSET = 0x0E;

constexpr uint8_t PCI_CLASS_MASS_STORAGE = 0x01;
constexpr uint8_t PCI_CLASS_NETWORK = 0x02;
constexpr uint8_t PCI_CLASS_DISPLAY = 0x03;
constexpr uint8_t PCI_CLASS_BRIDGE = 0x06;
constexpr uint8_t PCI_CLASS_SERIAL = 0x0C;

enum EFI_PCI_IO_PROTOCOL_WIDTH : uint32_t {
  EfiPciIoWidthUint8,
  EfiPciIoWidthUint16,
  EfiPciIoWidthUint32,
  EfiPciIoWidthUint64,
};

struct EFI_PCI_IO_PROTOCOL;

struct EFI_PCI_IO_PROTOCOL_ACCESS {
  EFI_STATUS (*Read)(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint8_t bar,
                     uint64_t offset, size_t count, void* buffer);
  EFI_STATUS (*Write)(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint8_t bar,
                      uint64_t offset, size_t count, const void* buffer);
};

struct EFI_PCI_IO_PROTOCOL_CONFIG_ACCESS {
  EFI_STATUS (*Read)(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset,
                     size_t count, void* buffer);
  EFI_STATUS (*Write)(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset,
                      size_t count, const void* buffer);
};

// The services that nothing here calls are left untyped.
struct EFI_PCI_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x4CF5B200, 0x68B8, 0x4CA5, {0x9E, 0xEC, 0xB2, 0x3E, 0x3F, 0x50, 0x02, 0x9A}};

  void* PollMem;
  void* PollIo;
  EFI_PCI_IO_PROTOCOL_ACCESS Mem;
  EFI_PCI_IO_PROTOCOL_ACCESS Io;
  EFI_PCI_IO_PROTOCOL_CONFIG_ACCESS Pci;
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  EFI_STATUS (*GetLocation)(EFI_PCI_IO_PROTOCOL* self, size_t* segment, size_t* bus, size_t* device,
                            size_t* function);
  void* Attributes;
  void* GetBarAttributes;
  void* SetBarAttributes;
  uint64_t RomSize;
  void* RomImage;
};
static_assert(sizeof(EFI_PCI_IO_PROTOCOL) == 160);
