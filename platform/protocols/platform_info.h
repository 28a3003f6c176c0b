// The protocol from which the driver learns the firmware's version.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

enum class PlatformInfoItem : uint32_t {
  Version = 18,  // 8-bit text such as "2.17.1246.2019"; the last group is the year.
};

struct PLATFORM_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = {
      0x17843A87, 0x5EC9, 0x4AD4, {0xBE, 0x5E, 0xE9, 0xEE, 0xEA, 0x70, 0x65, 0x25}};

  void* Reserved[3];
  // The data stays the provider's.
  EFI_STATUS (*GetItem)(PlatformInfoItem item, const uint8_t** data, size_t* size);
};
