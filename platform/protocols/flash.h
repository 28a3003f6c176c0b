// The protocol of a flash driver, which checks a BIOS image and writes it to the flash chip.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

// The texts describe the image that was verified last, and before that the running one.
struct [[gnu::packed]] FLASH_INFO_BLOCK {
  uint8_t Reserved0[25];
  const char* VersionText1;
  const char* VersionText2;
  uint8_t Reserved41[8];
  const char* DateText;
  uint8_t Reserved57[4];
  uint32_t* ControlWord;      // The caller sets it to kFlashControlWord before each operation.
  uint32_t* ProgressCounter;  // Holds its start value before Flash, which counts it down.
  const char* ModelText;
  const char* ErrorText;  // Why Flash failed.
};
static_assert(offsetof(FLASH_INFO_BLOCK, DateText) == 49);
static_assert(offsetof(FLASH_INFO_BLOCK, ControlWord) == 61);
static_assert(offsetof(FLASH_INFO_BLOCK, ErrorText) == 85);

inline constexpr uint32_t kFlashControlWord = 0x00040101;
inline constexpr size_t kFlashOperationMode = 16;
inline constexpr uint32_t kFlashSuccess = 0;

struct FLASH_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x87D4C966, 0x0B3D, 0x486B, {0x8D, 0x53, 0xE5, 0xD1, 0xC9, 0xD8, 0x2E, 0x40}};

  // `image` is the whole file. No length comes with it, so the caller must have made sure that a
  // capsule is as long as its header says. `mode` is kFlashOperationMode.
  using Operation = uint32_t (*)(const void* image, void (*onProgress)(), size_t mode);

  uint64_t Reserved;
  FLASH_INFO_BLOCK* Info;
  Operation Flash;
  Operation Verify;
};
static_assert(sizeof(FLASH_PROTOCOL) == 32);
