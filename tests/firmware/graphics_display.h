// Graphics Output onto a frame buffer that a test can read and save.
#pragma once

#include "platform/uefi/graphics.h"
#include "tests/firmware/handle_database.h"

namespace firmware {

class GraphicsDisplay : public Device {
 public:
  struct Resolution {
    uint32_t Width;
    uint32_t Height;
  };

  // What the code has asked of the display. A test may clear it.
  struct Counters {
    size_t BltCalls = 0;
    size_t PixelsWritten = 0;
    size_t PixelsRead = 0;
    size_t RefusedBlts = 0;
    size_t ModeSets = 0;
  };

  // Offers 640 x 480, 800 x 600, 1024 x 768 and 1280 x 1024, and starts in 1024 x 768.
  GraphicsDisplay(HandleDatabase& handles, MemoryPool& pool);

  Counters Count;

  // Replaces the list of modes, and clears the screen.
  void SetModes(std::vector<Resolution> modes, uint32_t current = 0);

  uint32_t Width() const { return Info_.HorizontalResolution; }
  uint32_t Height() const { return Info_.VerticalResolution; }
  // As 0xRRGGBB.
  uint32_t Pixel(size_t x, size_t y) const;
  // Row after row, as 0xRRGGBB.
  const std::vector<uint32_t>& Pixels() const { return Frame_; }

  void SavePng(const std::string& path) const;

  EFI_GRAPHICS_OUTPUT_PROTOCOL* Protocol() { return &Output_; }

 private:
  bool Contains(size_t x, size_t y, size_t width, size_t height) const;
  void Enter(uint32_t mode);

  EFI_STATUS QueryMode(uint32_t mode, size_t* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
  EFI_STATUS SetMode(uint32_t mode);
  EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                 size_t sourceX, size_t sourceY, size_t targetX, size_t targetY, size_t width,
                 size_t height, size_t delta);

  MemoryPool& Pool_;
  std::vector<Resolution> Modes_;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Info_{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE Mode_{};
  Bound<EFI_GRAPHICS_OUTPUT_PROTOCOL> Output_;
  std::vector<uint32_t> Frame_;
};

}  // namespace firmware
