// Reads and writes uncompressed, bottom-up BMP files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "gfx/codecs/picture.h"
#include "platform/bytes.h"
#include "platform/uefi/base.h"

namespace gfx {

// The file header and the information header together, as EncodeBmp writes them.
inline constexpr size_t kBmpHeaderSize = 54;

// The most bytes that DecodeBmp reads of a file with this header, whose width, height and depth
// decide it; 0 for a header that it refuses, or whose rows begin further in than headers and a
// palette can reach. For a picture that comes without the length of its buffer.
size_t BmpExtent(ByteSpan header);

// The picture's size. Empty unless the file has 1, 4, 8, 24 or 32 bits a pixel and all its rows.
std::optional<PictureSize> ReadBmpSize(ByteSpan file);

// Decodes the file into the front of `pixels`; allocates nothing. EFI_UNSUPPORTED for a file that
// is unsupported, corrupt or cut short, EFI_BUFFER_TOO_SMALL when the picture does not fit.
EFI_STATUS DecodeBmp(ByteSpan file, std::span<uint32_t> pixels);

enum class BmpDepth : uint16_t { Rgb24 = 24, Rgb32 = 32 };

// The number of bytes that EncodeBmp writes.
size_t BmpFileSize(PictureSize size, BmpDepth depth);

// Writes the picture to the front of `file`. EFI_BUFFER_TOO_SMALL when either span is too short.
EFI_STATUS EncodeBmp(std::span<const uint32_t> pixels, PictureSize size, BmpDepth depth,
                     std::span<uint8_t> file);

}  // namespace gfx
