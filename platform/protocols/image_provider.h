// The platform's image provider: hands out picture files by image package and number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

// The package that holds the pictures of the graphical setup.
inline constexpr EFI_GUID gUiImagePackageGuid{
    0xCC5840D2, 0xD8EA, 0x459E, {0xBA, 0xF4, 0x34, 0x9A, 0xC7, 0x10, 0xEB, 0xBE}};

// The bytes that the two getters return (a PNG, JPEG or BMP file) stay the provider's, and are good
// until the package is closed.
struct IMAGE_PROVIDER_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xDE97C321, 0x8C29, 0x4AA7, {0x85, 0x43, 0x18, 0xF4, 0xC3, 0x94, 0x9A, 0x18}};

  void* Reserved[16];
  EFI_STATUS (*OpenPackage)(const EFI_GUID* package);
  EFI_STATUS (*GetImage)(const EFI_GUID* package, uint32_t id, const uint8_t** data, size_t* size);
  EFI_STATUS (*ClosePackage)(const EFI_GUID* package);
  // One picture of a numbered series.
  EFI_STATUS (*GetIndexedImage)(const EFI_GUID* package, uint32_t id, uint32_t seriesLength,
                                uint32_t index, const uint8_t** data, size_t* size);
};
static_assert(offsetof(IMAGE_PROVIDER_PROTOCOL, GetImage) == 17 * sizeof(void*));
static_assert(sizeof(IMAGE_PROVIDER_PROTOCOL) == 20 * sizeof(void*));
