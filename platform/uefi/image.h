// Loaded images, and the protocol through which a device supplies one.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/system_table.h"

struct EFI_LOADED_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x5B1B31A1, 0x9562, 0x11D2, {0x8E, 0x3F, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

  uint32_t Revision;
  EFI_HANDLE ParentHandle;
  EFI_SYSTEM_TABLE* SystemTable;
  EFI_HANDLE DeviceHandle;
  EFI_DEVICE_PATH_PROTOCOL* FilePath;
  void* Reserved;
  uint32_t LoadOptionsSize;
  void* LoadOptions;
  void* ImageBase;
  uint64_t ImageSize;
  EFI_MEMORY_TYPE ImageCodeType;
  EFI_MEMORY_TYPE ImageDataType;
  EFI_STATUS (*Unload)(EFI_HANDLE image);
};
static_assert(sizeof(EFI_LOADED_IMAGE_PROTOCOL) == 96);

constexpr uint32_t EFI_LOADED_IMAGE_PROTOCOL_REVISION = 0x1000;

// The interface is the whole device path from which the image was loaded.
constexpr EFI_GUID kLoadedImageDevicePathGuid{
    0xBC62157E, 0x3E33, 0x4FEC, {0x99, 0x20, 0x2D, 0x3B, 0x36, 0xD7, 0x50, 0xDF}};

struct EFI_LOAD_FILE_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x56EC3091, 0x954C, 0x11D2, {0x8E, 0x3F, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

  EFI_STATUS (*LoadFile)(EFI_LOAD_FILE_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* path,
                         bool bootPolicy, size_t* bufferSize, void* buffer);
};
static_assert(sizeof(EFI_LOAD_FILE_PROTOCOL) == 8);

// Where a boot loader lies on a medium that no boot option describes.
constexpr char16_t EFI_REMOVABLE_MEDIA_FILE_NAME[] = u"\\EFI\\BOOT\\BOOTX64.EFI";
