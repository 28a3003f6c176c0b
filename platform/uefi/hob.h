// The hand-off blocks (HOBs) in which the early boot phase describes the machine.
#pragma once

#include "platform/uefi/base.h"

// Names the configuration table that points at the first HOB.
constexpr EFI_GUID kHobListGuid{
    0x7739F24C, 0x93D7, 0x11D4, {0x9A, 0x3A, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

constexpr uint16_t EFI_HOB_TYPE_HANDOFF = 0x0001;
constexpr uint16_t EFI_HOB_TYPE_MEMORY_ALLOCATION = 0x0002;
constexpr uint16_t EFI_HOB_TYPE_RESOURCE_DESCRIPTOR = 0x0003;
constexpr uint16_t EFI_HOB_TYPE_GUID_EXTENSION = 0x0004;
constexpr uint16_t EFI_HOB_TYPE_FV = 0x0005;
constexpr uint16_t EFI_HOB_TYPE_CPU = 0x0006;
constexpr uint16_t EFI_HOB_TYPE_UNUSED = 0xFFFE;
constexpr uint16_t EFI_HOB_TYPE_END_OF_HOB_LIST = 0xFFFF;

enum EFI_BOOT_MODE : uint32_t {
  BOOT_WITH_FULL_CONFIGURATION = 0x00,
  BOOT_WITH_MINIMAL_CONFIGURATION = 0x01,
  BOOT_ASSUMING_NO_CONFIGURATION_CHANGES = 0x02,
  BOOT_WITH_FULL_CONFIGURATION_PLUS_DIAGNOSTICS = 0x03,
  BOOT_WITH_DEFAULT_SETTINGS = 0x04,
  BOOT_ON_S4_RESUME = 0x05,
  BOOT_ON_S5_RESUME = 0x06,
  BOOT_WITH_MFG_MODE_SETTINGS = 0x07,
  BOOT_ON_S2_RESUME = 0x10,
  BOOT_ON_S3_RESUME = 0x11,
  BOOT_ON_FLASH_UPDATE = 0x12,
  BOOT_IN_RECOVERY_MODE = 0x20,
};

struct EFI_HOB_GENERIC_HEADER {
  uint16_t HobType;
  uint16_t HobLength;  // Of the whole HOB, with this header.
  uint32_t Reserved;
};
static_assert(sizeof(EFI_HOB_GENERIC_HEADER) == 8);

// The first HOB of the list.
struct EFI_HOB_HANDOFF_INFO_TABLE {
  EFI_HOB_GENERIC_HEADER Header;
  uint32_t Version;
  EFI_BOOT_MODE BootMode;
  EFI_PHYSICAL_ADDRESS EfiMemoryTop;
  EFI_PHYSICAL_ADDRESS EfiMemoryBottom;
  EFI_PHYSICAL_ADDRESS EfiFreeMemoryTop;
  EFI_PHYSICAL_ADDRESS EfiFreeMemoryBottom;
  EFI_PHYSICAL_ADDRESS EfiEndOfHobList;
};
static_assert(sizeof(EFI_HOB_HANDOFF_INFO_TABLE) == 56);

constexpr uint32_t EFI_HOB_HANDOFF_TABLE_VERSION = 0x0009;

// The data that `Name` stands for follows.
struct EFI_HOB_GUID_TYPE {
  EFI_HOB_GENERIC_HEADER Header;
  EFI_GUID Name;
};
static_assert(sizeof(EFI_HOB_GUID_TYPE) == 24);

struct EFI_HOB_RESOURCE_DESCRIPTOR {
  EFI_HOB_GENERIC_HEADER Header;
  EFI_GUID Owner;
  uint32_t ResourceType;
  uint32_t ResourceAttribute;
  EFI_PHYSICAL_ADDRESS PhysicalStart;
  uint64_t ResourceLength;
};
static_assert(sizeof(EFI_HOB_RESOURCE_DESCRIPTOR) == 48);

constexpr uint32_t EFI_RESOURCE_SYSTEM_MEMORY = 0;

// Memory that the early boot phase allocated, for what `Name` says.
struct EFI_HOB_MEMORY_ALLOCATION_HEADER {
  EFI_HOB_GENERIC_HEADER Header;
  EFI_GUID Name;
  EFI_PHYSICAL_ADDRESS MemoryBaseAddress;
  uint64_t MemoryLength;
  EFI_MEMORY_TYPE MemoryType;
  uint8_t Reserved[4];
};
static_assert(sizeof(EFI_HOB_MEMORY_ALLOCATION_HEADER) == 48);

// The allocation that is the stack of boot services.
constexpr EFI_GUID kHobMemoryAllocStackGuid{
    0x4ED4BF27, 0x4092, 0x42E9, {0x80, 0x7D, 0x52, 0x7B, 0x1D, 0x00, 0xC9, 0xBD}};

constexpr uint16_t EFI_HOB_TYPE_UEFI_CAPSULE = 0x000B;

struct EFI_HOB_UEFI_CAPSULE {
  EFI_HOB_GENERIC_HEADER Header;
  EFI_PHYSICAL_ADDRESS BaseAddress;
  uint64_t Length;
};
static_assert(sizeof(EFI_HOB_UEFI_CAPSULE) == 24);
