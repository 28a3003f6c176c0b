// The CRC-32 of Ethernet and ZIP, as the firmware computes it.
#pragma once

#include "platform/bytes.h"
#include "platform/services.h"

inline uint32_t Crc32(ByteSpan data) {
  uint32_t crc = 0;
  gBS->CalculateCrc32(data.data(), data.size(), &crc);
  return crc;
}
