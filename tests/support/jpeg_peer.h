// libjpeg, the library behind cjpeg and djpeg, as the peer of our own decoder.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/codecs/picture.h"
#include "platform/bytes.h"

struct JpegOptions {
  gfx::PictureSize Size;
  int LumaColumns = 1;  // Luminance samples for each chroma sample.
  int LumaRows = 1;
  int Quality = 85;
  unsigned RestartInterval = 0;  // In MCUs.
  bool OptimizedCodes = false;
  bool Progressive = false;
  bool Gray = false;
};

// A picture with gradients, hard edges and noise.
std::vector<uint8_t> EncodeTestJpeg(const JpegOptions& options);

// What "djpeg -nosmooth" makes of a file, as 0xFFRRGGBB.
std::vector<uint32_t> DecodeWithLibjpeg(ByteSpan file);
