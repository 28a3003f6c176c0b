// Which board a firmware image is for, and which release it is.
#pragma once

#include "platform/uefi/base.h"

// The raw section of a file in the image. Each text is terminated.
struct FIRMWARE_IDENTITY {
  static constexpr EFI_GUID kFileGuid{
      0x2B9C54E1, 0x7D36, 0x4F0A, {0xA8, 0x5B, 0x61, 0xC4, 0x0E, 0x93, 0xD7, 0x2F}};

  char Model[32];
  char MajorVersion[8];  // The two parts are shown, and compared, as one number.
  char MinorVersion[8];
  char Date[16];
};
static_assert(sizeof(FIRMWARE_IDENTITY) == 64);

// That of the running image. For an image without the file, the build settings stand in.
FIRMWARE_IDENTITY ReadFirmwareIdentity();
