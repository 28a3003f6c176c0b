// What the board knows about its memory modules, and the overclocking profiles that they carry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

struct MEMORY_MODULE_INFO {
  char16_t Maker[52];  // Terminated unless it fills the field.
  uint64_t Size;       // MB.
  uint64_t Speed;      // MHz.
};
static_assert(sizeof(MEMORY_MODULE_INFO) == 120);

struct MEMORY_MODULE_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x2B1A35EE, 0xE799, 0x40B4, {0xA7, 0xBB, 0xB3, 0xEA, 0x35, 0x35, 0xD1, 0xC7}};

  // Fails for an empty slot.
  EFI_STATUS (*GetModule)(uint8_t slot, MEMORY_MODULE_INFO* module);
};

enum class MemoryProfileKind : uint8_t { None, FirstOnly, SecondOnly, Both };

struct MEMORY_PROFILE_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x20E28787, 0xDF32, 0x4BDA, {0xB7, 0xE7, 0xCB, 0xBD, 0xA3, 0x37, 0x1E, 0xF8}};
  static constexpr uint8_t kNoProfile = 255;

  MemoryProfileKind (*GetProfileKind)();
  // An index counts the profiles that there are; the one after the last switches them off.
  void (*SelectProfile)(uint8_t index);
  void (*GetCurrentProfile)(uint8_t* index);
  char16_t ProfileName[40];  // Of the current profile.
};
