// The clocks that the processor and the memory run at, and how much memory there is.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

struct CPU_MEMORY_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xC95F8BD2, 0x6C07, 0x488D, {0x95, 0xD3, 0x60, 0x35, 0x97, 0xAC, 0xFA, 0xBF}};

  uint32_t ProcessorClock;  // MHz.
  uint32_t ReferenceClock;  // Tenths of a MHz.
  uint32_t ProcessorRatio;  // Thousandths.
  uint32_t MemoryClock;     // MHz.
  uint32_t MemorySize;      // MB.
};
static_assert(sizeof(CPU_MEMORY_INFO_PROTOCOL) == 20);
