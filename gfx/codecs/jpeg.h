// The baseline JPEG decoder: 8 bits, three components, sampled 4:4:4 or 4:2:0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "gfx/codecs/picture.h"
#include "platform/bytes.h"
#include "platform/uefi/base.h"

namespace gfx {

struct JpegInfo {
  PictureSize Size;
  bool IsJfif = false;             // The file has a "JFIF" APP0 segment.
  bool HasRestartSegment = false;  // The file has a DRI segment.
};

// Reads the segments in front of the picture data. Empty when the file is not one that DecodeJpeg
// supports, or is too short for the size it claims.
std::optional<JpegInfo> ReadJpegInfo(ByteSpan file);

// Decodes the file into the front of `pixels`; allocates nothing. EFI_UNSUPPORTED for a file that
// is unsupported, corrupt or cut short, EFI_BUFFER_TOO_SMALL when the picture does not fit.
EFI_STATUS DecodeJpeg(ByteSpan file, std::span<uint32_t> pixels);

// The same, for a file whose segments have been read already (jpeg_segments.h).
struct JpegSegments;
EFI_STATUS DecodeJpeg(const JpegSegments& segments, std::span<uint32_t> pixels);

}  // namespace gfx
