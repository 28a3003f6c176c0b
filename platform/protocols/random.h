// The platform's random number generator, where it has one: Foyer takes its default algorithm.
#pragma once

#include "platform/uefi/base.h"

struct EFI_RNG_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x3152BCA5, 0xEADE, 0x433D, {0x86, 0x2E, 0xC0, 0x1C, 0xDC, 0x29, 0x1F, 0x44}};

  EFI_STATUS (*GetInfo)(EFI_RNG_PROTOCOL* self, size_t* listSize, EFI_GUID* algorithms);
  // A null algorithm asks for the generator's default.
  EFI_STATUS (*GetRNG)(EFI_RNG_PROTOCOL* self, const EFI_GUID* algorithm, size_t size,
                       uint8_t* value);
};
