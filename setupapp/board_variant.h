// Which of the boards that share this firmware it is running on.
#pragma once

#include <cstdint>

struct PlatformId {
  uint8_t Variant = 0;  // 1 to 5; 0 when the board does not say
  bool Flag = false;    // the byte's top bit
};

PlatformId ReadPlatformIdByte();
