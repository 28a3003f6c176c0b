// The protocol through which other drivers add their pictures to the logo screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/post_services.h"

struct OEM_BADGING_PROTOCOL {
  static constexpr EFI_GUID kGuid = {
      0x170E13C0, 0xBF1B, 0x4218, {0x87, 0x1D, 0x2A, 0xBD, 0xC6, 0xF8, 0x87, 0xBC}};

  // Gives picture number `instance` as a pool block for the caller to free, and advances
  // `instance`. Fails after the last one.
  EFI_STATUS (*GetImage)(OEM_BADGING_PROTOCOL* self, uint32_t* instance, uint32_t* format,
                         uint8_t** data, size_t* size, Placement* placement, int64_t* x,
                         int64_t* y);
};
