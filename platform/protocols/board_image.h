// A picture that another driver wants shown at the end of POST.
#pragma once

#include "platform/uefi/base.h"

struct BOARD_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x8FE545E5, 0xDCA9, 0x4D52, {0xBF, 0xCD, 0x8F, 0x13, 0xE7, 0x17, 0x01, 0x5F}};

  // Called when Foyer has finished with the picture.
  EFI_STATUS (*Done)(BOARD_IMAGE_PROTOCOL* self);
  // `image` is a BMP file, whose header tells its size.
  EFI_STATUS (*GetImage)(BOARD_IMAGE_PROTOCOL* self, size_t* x, size_t* y, const uint8_t** image);
};
