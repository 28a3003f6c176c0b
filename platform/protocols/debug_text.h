// The record in which debug text goes with a status code.
#pragma once

#include <cstdint>

#include "platform/uefi/status_code.h"

// Listeners copy as many bytes as the header declares, which is more than the fields fill.
struct DEBUG_TEXT_RECORD {
  static constexpr EFI_GUID kGuid = {
      0x92D11080, 0x496F, 0x4D95, {0xBE, 0x7E, 0x03, 0x74, 0x88, 0x38, 0x2B, 0x0A}};
  static constexpr uint32_t kAscii = 0;

  EFI_STATUS_CODE_DATA Header;
  uint32_t StringType;
  const char* Text;
  uint64_t Padding;
};
static_assert(sizeof(DEBUG_TEXT_RECORD) == 40);
