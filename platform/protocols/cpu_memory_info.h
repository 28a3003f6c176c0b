// The clocks that the processor and the memory run at, and how much memory there is.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

struct CPU_MEMORY_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x47C9F1B2, 0xD05E, 0x4A73, {0x8C, 0x36, 0xB9, 0x14, 0x6E, 0xA0, 0x5D, 0xC8}};

  uint32_t ProcessorClock;  // MHz.
  uint32_t ReferenceClock;  // Tenths of a MHz.
  uint32_t ProcessorRatio;  // Thousandths.
  uint32_t MemoryClock;     // MHz.
  uint32_t MemorySize;      // MB.
};
static_assert(sizeof(CPU_MEMORY_INFO_PROTOCOL) == 20);
