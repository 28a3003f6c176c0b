// The protocol through which the board tells bytes of its identity.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

inline constexpr uint16_t kPlatformIdIndex = 0x83B0;
inline constexpr uint8_t kPlatformIdVariantMask = 0x0F;
inline constexpr uint8_t kPlatformIdFlag = 0x80;

struct BOARD_VARIANT_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x9851740C, 0x22E0, 0x440D, {0x90, 0x90, 0xEF, 0x2D, 0x71, 0xC2, 0x51, 0xC9}};

  EFI_STATUS (*ReadByte)(uint16_t index, uint8_t* value);
};
