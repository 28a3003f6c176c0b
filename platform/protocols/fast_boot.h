// A driver that remembers the last boot and repeats it without a full POST.
#pragma once

#include "platform/uefi/base.h"

struct FAST_BOOT_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x30CB7768, 0xECDE, 0x445A, {0xBA, 0xAC, 0x66, 0x54, 0x45, 0x09, 0x55, 0x22}};

  // Returns only when the boot failed or the loader exited.
  EFI_STATUS (*Launch)();
};

struct FAST_BOOT_POLICY {
  static constexpr EFI_GUID kGuid{
      0x0302CB4F, 0xAF05, 0x4A16, {0x99, 0xA9, 0x31, 0xAD, 0xCF, 0x87, 0x08, 0x90}};

  uint8_t Enabled;
  uint8_t Reserved[68];
  uint8_t CheckPassword;  // 1: a fast boot asks for the boot password too.
};
static_assert(offsetof(FAST_BOOT_POLICY, CheckPassword) == 69);
