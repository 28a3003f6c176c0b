// The segments of a JPEG file that come before its picture data (ITU-T T.81, annex B).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "gfx/codecs/jpeg.h"
#include "gfx/codecs/jpeg_huffman.h"
#include "platform/bytes.h"

namespace gfx {

inline constexpr size_t kJpegBlockSide = 8;
inline constexpr size_t kJpegBlockArea = kJpegBlockSide * kJpegBlockSide;
inline constexpr size_t kJpegComponentCount = 3;
inline constexpr uint8_t kJpegMarkerPrefix = 0xFF;

enum class JpegMarker : uint8_t {
  BaselineFrame = 0xC0,
  HuffmanTables = 0xC4,
  FirstRestart = 0xD0,
  LastRestart = 0xD7,
  StartOfImage = 0xD8,
  StartOfScan = 0xDA,
  QuantizationTables = 0xDB,
  RestartInterval = 0xDD,
  FirstApplication = 0xE0,
};

constexpr bool IsJpegRestartMarker(JpegMarker marker) {
  return marker >= JpegMarker::FirstRestart && marker <= JpegMarker::LastRestart;
}

// Reads a marker and the fill bytes before it; empty when the reader is not at one.
std::optional<JpegMarker> ReadJpegMarker(ByteReader& reader);

// The tables that one of Y, Cb and Cr is coded with.
struct JpegComponentTables {
  ByteSpan Quantization;  // 64 factors in zigzag order.
  JpegHuffmanSource Dc;
  JpegHuffmanSource Ac;
};

// A supported file, taken apart. The spans point into it.
struct JpegSegments {
  JpegInfo Info;
  size_t LumaScale = 1;  // Y blocks along each side of an MCU: 1 for 4:4:4, 2 for 4:2:0.
  uint16_t RestartInterval = 0;
  std::array<JpegComponentTables, kJpegComponentCount> Components;
  ByteSpan Scan;  // From the first entropy-coded byte to the end of the file.

  size_t McuSide() const { return LumaScale * kJpegBlockSide; }
};

std::optional<JpegSegments> ParseJpegMarkers(ByteSpan file);

}  // namespace gfx
