// What the processor calls itself.
#pragma once

#include "platform/uefi/base.h"

struct PROCESSOR_NAME_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xE36B58A0, 0x94F7, 0x4C1D, {0xA2, 0x4B, 0x7D, 0x05, 0xC1, 0x9E, 0x38, 0x6A}};

  const void* Reserved[2];
  const char* BrandString;
};
