// The small services of other platform drivers that Foyer's hooks call. All are optional.
#pragma once

#include "platform/uefi/base.h"

struct PLATFORM_KEY_POLL_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xC7D5F90C, 0x142D, 0x4378, {0x9C, 0xEA, 0x50, 0x99, 0x9C, 0x88, 0x39, 0x13}};

  void* Reserved;
  EFI_STATUS (*Poll)(PLATFORM_KEY_POLL_PROTOCOL* self, size_t reserved);
};

struct BOOT_NOTIFICATION_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xA33319B5, 0x8EE1, 0x45E0, {0x8C, 0x9F, 0x80, 0x9F, 0x5B, 0x09, 0x02, 0xCC}};

  void (*BeforeBoot)();
  void (*AfterBoot)();
};

struct OS_LOADER_REQUEST {
  uint8_t Requested;        // 1 when set.
  char16_t Directory[128];  // The loader's folder under \EFI.
};
static_assert(offsetof(OS_LOADER_REQUEST, Directory) == 2);

// Boots a given operating system, such as a recovery copy, ahead of the boot order.
struct OS_LOADER_REQUEST_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x473A2909, 0xED0E, 0x4A61, {0x87, 0x92, 0xDC, 0x33, 0x83, 0xC8, 0xC0, 0x1A}};

  void* Reserved;
  void (*OnSetupEntry)();
  bool (*Confirm)();
  void (*GetRequest)(OS_LOADER_REQUEST* request);
};

struct LEGACY_REGION_COPY {
  EFI_PHYSICAL_ADDRESS Address;
  uint64_t Length;
};

// Places copies of firmware tables below 1 MiB, where older systems search for them.
struct LEGACY_REGION_COPY_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x01FA319E, 0xC36C, 0x4F19, {0x9D, 0x9D, 0xD0, 0x29, 0x0D, 0xBE, 0xE9, 0x28}};

  void* Reserved;
  // `placed` may be null.
  EFI_STATUS (*Place)(const void* data, size_t alignment, size_t length,
                      LEGACY_REGION_COPY* placed);
};

struct TPM_INFORMATION_RECORD {
  static constexpr EFI_GUID kGuid{
      0xBB6CBEFF, 0xE072, 0x40D2, {0xA6, 0xEB, 0xBA, 0xB7, 0x5B, 0xDE, 0x87, 0xE7}};

  uint8_t State[24];
  uint32_t SupportedBanks;  // One bit for each hash algorithm.
};

struct RESET_REQUEST_RECORD {
  static constexpr EFI_GUID kGuid{
      0x6CECD5BB, 0x28B5, 0x479A, {0x95, 0x32, 0x69, 0x9B, 0x9A, 0x09, 0x12, 0xDE}};

  uint8_t Requested;
  uint8_t ResetType;  // An EFI_RESET_TYPE.
};
