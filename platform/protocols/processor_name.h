// What the processor calls itself.
#pragma once

#include "platform/uefi/base.h"

struct PROCESSOR_NAME_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xF109F361, 0x370C, 0x4D9C, {0xB1, 0xAB, 0x7C, 0xA2, 0xD4, 0xC8, 0xB3, 0xFF}};

  const void* Reserved[2];
  const char* BrandString;
};
