// Graphics Output and the monitor's EDID.
#pragma once

#include "platform/uefi/base.h"

// Declares the binary interface through which firmware exposes the display: modes are listed and
// chosen with QueryMode and SetMode, and Blt copies or fills rectangles of 4-byte pixels. The
// protocol's Mode pointer leads to the record of the current mode, whose Info pointer gives the
// resolution and pixel format. Two further protocols hand over a monitor's EDID as a length and a
// pointer. The size assertions pin the structs to the layout of a 64-bit build.
struct EFI_GRAPHICS_OUTPUT_BLT_PIXEL {
  uint8_t Blue;
  uint8_t Green;
  uint8_t Red;
  uint8_t Reserved;
};
static_assert(sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL) == 4);

enum EFI_GRAPHICS_PIXEL_FORMAT : uint32_t {
  PixelRedGreenBlueReserved8BitPerColor,
  PixelBlueGreenRedReserved8BitPerColor,
  PixelBitMask,
  // No linear frame buffer can be used in this format, so drawing has to go through Blt.
  PixelBltOnly,
};

enum EFI_GRAPHICS_OUTPUT_BLT_OPERATION : uint32_t {
  EfiBltVideoFill,
  EfiBltVideoToBltBuffer,
  EfiBltBufferToVideo,
  EfiBltVideoToVideo,
};

struct EFI_PIXEL_BITMASK {
  uint32_t RedMask;
  uint32_t GreenMask;
  uint32_t BlueMask;
  uint32_t ReservedMask;
};
static_assert(sizeof(EFI_PIXEL_BITMASK) == 16);

struct EFI_GRAPHICS_OUTPUT_MODE_INFORMATION {
  uint32_t Version;
  uint32_t HorizontalResolution;
  uint32_t VerticalResolution;
  EFI_GRAPHICS_PIXEL_FORMAT PixelFormat;
  // Meaningful just for PixelBitMask; the other formats fix the channel positions themselves.
  EFI_PIXEL_BITMASK PixelInformation;
  // May exceed HorizontalResolution, so pixel (x, y) has index y * PixelsPerScanLine + x. With
  // 1366 visible and 1376 per line, row 2 starts at 2752; counting by the visible width would skew
  // the picture.
  uint32_t PixelsPerScanLine;
};
static_assert(sizeof(EFI_GRAPHICS_OUTPUT_MODE_INFORMATION) == 36);

struct EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE {
  uint32_t MaxMode;
  uint32_t Mode;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* Info;
  size_t SizeOfInfo;
  EFI_PHYSICAL_ADDRESS FrameBufferBase;
  size_t FrameBufferSize;
};
static_assert(sizeof(EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE) == 40);

struct EFI_GRAPHICS_OUTPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x9042A9DE, 0x23DC, 0x4A38, {0x96, 0xFB, 0x7A, 0xDE, 0xD0, 0x80, 0x51, 0x6A}};

  // The caller frees `*info`.
  EFI_STATUS (*QueryMode)(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, uint32_t mode, size_t* infoSize,
                          EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
  EFI_STATUS (*SetMode)(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, uint32_t mode);
  // `delta` is the length of a row of `buffer` in bytes; 0 stands for `width` pixels.
  EFI_STATUS (*Blt)(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                    EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX, size_t sourceY,
                    size_t destinationX, size_t destinationY, size_t width, size_t height,
                    size_t delta);
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE* Mode;
};
static_assert(sizeof(EFI_GRAPHICS_OUTPUT_PROTOCOL) == 32);

struct EFI_EDID_DISCOVERED_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x1C0C34F6, 0xD380, 0x41FA, {0xA0, 0x49, 0x8A, 0xD0, 0x6C, 0x1A, 0x66, 0xAA}};

  uint32_t SizeOfEdid;
  const uint8_t* Edid;
};
static_assert(sizeof(EFI_EDID_DISCOVERED_PROTOCOL) == 16);

struct EFI_EDID_ACTIVE_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xBD8C1056, 0x9F36, 0x44EC, {0x92, 0xA8, 0xA6, 0x33, 0x7F, 0x81, 0x79, 0x86}};

  uint32_t SizeOfEdid;
  const uint8_t* Edid;
};
static_assert(sizeof(EFI_EDID_ACTIVE_PROTOCOL) == 16);
