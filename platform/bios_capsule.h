// The header in front of a BIOS image, in a .CAP file and in an update capsule.
#pragma once

#include <cstdint>

#include "platform/uefi/system_table.h"

struct [[gnu::packed]] BIOS_CAPSULE_HEADER {
  static constexpr EFI_GUID kGuid{
      0x4A3CA68B, 0x7723, 0x48FB, {0x80, 0x3D, 0x57, 0x8C, 0xC1, 0xFE, 0xC4, 0x4D}};

  EFI_CAPSULE_HEADER Capsule;
  uint16_t ImageOffset;  // From the start of this header to the firmware volumes.
};
static_assert(sizeof(BIOS_CAPSULE_HEADER) == 30);
