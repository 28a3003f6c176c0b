/*
 * Converts between uncompressed BMP files, whose rows run from the bottom up, and 32-bit pixels
 * that run from the top down. Everything read from a complete file passes through ReadLayout,
 * which checks the header and cuts out the palette and the rows. The row decoders rely on those
 * checks and test only palette indices themselves. BmpExtent needs just the header and tells how
 * long the file must be. The encoder uses the same row arithmetic in the other direction.
 */
#include "gfx/codecs/bmp.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace gfx {
namespace {

// Mirrors the file byte for byte. Packing matters because FileSize starts at offset 2, where
// normal alignment would insert padding. Fields are used as they lie in memory, so the machine
// must be little-endian like the format.
struct [[gnu::packed]] BMP_HEADER {
  uint16_t Signature;
  uint32_t FileSize;
  uint32_t Reserved;
  uint32_t PixelOffset;
  uint32_t InfoSize;
  uint32_t Width;
  uint32_t Height;
  uint16_t Planes;
  uint16_t BitsPerPixel;
  uint32_t Compression;
  uint32_t ImageSize;
  uint32_t PixelsPerMeterX;
  uint32_t PixelsPerMeterY;
  uint32_t ColorsUsed;
  uint32_t ColorsImportant;
};
static_assert(sizeof(BMP_HEADER) == kBmpHeaderSize);

// The letters "BM" as they read in a little-endian 16-bit field.
constexpr uint16_t kSignature = 'B' | 'M' << 8;
constexpr uint32_t kUncompressed = 0;
constexpr size_t kFileHeaderSize = offsetof(BMP_HEADER, InfoSize);
constexpr size_t kInfoHeaderSize = sizeof(BMP_HEADER) - kFileHeaderSize;
constexpr size_t kPaletteEntrySize = 4;
constexpr size_t kRowAlignment = 4;
constexpr size_t kByteBits = 8;
constexpr std::array<uint16_t, 5> kSupportedDepths = {1, 4, 8, 24, 32};
// The largest headers and palette that a file has before its rows: the longest information header,
// the colour masks that may follow it, and 256 colours.
constexpr size_t kLargestInfoHeaderSize = 124;
constexpr size_t kColorMasksSize = 12;
constexpr size_t kLargestPaletteSize = 256 * kPaletteEntrySize;
// 14 + 124 + 12 + 1024 = 1174 bytes; BmpExtent refuses a header that puts its rows further in.
constexpr size_t kLargestPixelOffset =
    kFileHeaderSize + kLargestInfoHeaderSize + kColorMasksSize + kLargestPaletteSize;

// The parts of a file, all checked to lie inside it.
struct BmpLayout {
  PictureSize Size;
  size_t BitsPerPixel;
  ByteSpan Palette;
  ByteSpan Rows;
};

// The bytes that hold the pixels, rounded up: 10 pixels of 1 bit take 2 bytes.
constexpr size_t RowSize(size_t width, size_t bitsPerPixel) {
  return (width * bitsPerPixel + kByteBits - 1) / kByteBits;
}

// The distance between rows in the file, padded to 4 bytes: 3 pixels of 24 bits take 9 bytes and
// have a stride of 12.
constexpr size_t RowStride(size_t width, size_t bitsPerPixel) {
  return (RowSize(width, bitsPerPixel) + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

// A top-down file has a negative height, which the pixel limit refuses.
bool IsSupported(const BMP_HEADER& header) {
  const size_t pixels = PictureSize{header.Width, header.Height}.PixelCount();
  const uint16_t depth = header.BitsPerPixel;
  return header.Signature == kSignature && header.Compression == kUncompressed &&
         header.InfoSize >= kInfoHeaderSize && pixels > 0 && pixels < kPicturePixelLimit &&
         std::ranges::count(kSupportedDepths, depth) != 0;
}

// The last row has no padding. Takes a supported header.
size_t RowsSize(const BMP_HEADER& header) {
  // A supported header has a height of at least 1, so the subtraction cannot wrap. A picture of 3
  // by 2 at 24 bits needs 12 + 9 = 21 bytes.
  return RowStride(header.Width, header.BitsPerPixel) * (header.Height - 1) +
         RowSize(header.Width, header.BitsPerPixel);
}

std::optional<BmpLayout> ReadLayout(ByteSpan file) {
  const auto header = ByteReader{file}.Read<BMP_HEADER>();
  if (!header || !IsSupported(*header)) return std::nullopt;

  const size_t paletteOffset = kFileHeaderSize + header->InfoSize;
  const size_t pixelOffset = header->PixelOffset;
  const size_t rowsSize = RowsSize(*header);
  // The first test also keeps the palette's length, a difference of unsigned values, from wrapping
  // around.
  if (paletteOffset > pixelOffset || pixelOffset + rowsSize > file.size()) return std::nullopt;

  return BmpLayout{.Size = {header->Width, header->Height},
                   .BitsPerPixel = header->BitsPerPixel,
                   .Palette = file.subspan(paletteOffset, pixelOffset - paletteOffset),
                   .Rows = file.subspan(pixelOffset, rowsSize)};
}

// The file stores blue, green, red. A fourth byte, in palette entries and 32-bit pixels, is
// ignored and the result is opaque.
uint32_t ReadBgr(ByteSpan bytes, size_t offset) {
  return PackOpaquePixel(bytes[offset + 2], bytes[offset + 1], bytes[offset]);
}

// False when a pixel names a colour that the palette does not hold.
bool DecodeIndexedRow(const BmpLayout& layout, ByteSpan source, std::span<uint32_t> row) {
  const size_t bits = layout.BitsPerPixel;
  const size_t mask = (size_t{1} << bits) - 1;
  for (size_t x = 0; x < row.size(); ++x) {
    const size_t position = x * bits;
    // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 is shifted down by 4 and
    // pixel 1 by 0; the mask then removes the bits of pixels further left.
    const size_t index = source[position / kByteBits] >> (kByteBits - bits - position % kByteBits);
    const size_t entry = (index & mask) * kPaletteEntrySize;
    // Checked for each pixel, so a short palette is accepted as long as no pixel points past its
    // end.
    if (entry + kPaletteEntrySize > layout.Palette.size()) return false;
    row[x] = ReadBgr(layout.Palette, entry);
  }
  return true;
}

void DecodeDirectRow(ByteSpan source, size_t pixelSize, std::span<uint32_t> row) {
  for (size_t x = 0; x < row.size(); ++x) row[x] = ReadBgr(source, x * pixelSize);
}

void EncodeRow(std::span<const uint32_t> row, size_t pixelSize, std::span<uint8_t> target) {
  // Clears the row's padding and the fourth byte of 32-bit pixels, which the loop does not write.
  std::ranges::fill(target, 0);
  for (size_t x = 0; x < row.size(); ++x) {
    target[x * pixelSize] = static_cast<uint8_t>(row[x]);
    target[x * pixelSize + 1] = static_cast<uint8_t>(row[x] >> 8);
    target[x * pixelSize + 2] = static_cast<uint8_t>(row[x] >> 16);
  }
}

}  // namespace

size_t BmpExtent(ByteSpan header) {
  const auto fields = ByteReader{header}.Read<BMP_HEADER>();
  // Returns 0 for a header that cannot be used. The limit on the offset keeps a wild value from
  // inflating the result.
  if (!fields || !IsSupported(*fields) || fields->PixelOffset > kLargestPixelOffset) return 0;
  return fields->PixelOffset + RowsSize(*fields);
}

std::optional<PictureSize> ReadBmpSize(ByteSpan file) {
  const auto layout = ReadLayout(file);
  if (!layout) return std::nullopt;
  return layout->Size;
}

EFI_STATUS DecodeBmp(ByteSpan file, std::span<uint32_t> pixels) {
  const auto layout = ReadLayout(file);
  if (!layout) return EFI_UNSUPPORTED;
  if (pixels.size() < layout->Size.PixelCount()) return EFI_BUFFER_TOO_SMALL;

  const size_t width = layout->Size.Width;
  const size_t height = layout->Size.Height;
  const size_t stride = RowStride(width, layout->BitsPerPixel);
  for (size_t y = 0; y < height; ++y) {
    // Runs on to the end of the rows instead of one stride, because the last row lacks its padding
    // and may be shorter.
    const ByteSpan source = layout->Rows.subspan(y * stride);
    // Flips the picture: of 3 rows, the first in the file becomes row 2.
    const auto row = pixels.subspan((height - 1 - y) * width, width);
    if (layout->BitsPerPixel > kByteBits) {
      DecodeDirectRow(source, layout->BitsPerPixel / kByteBits, row);
    } else if (!DecodeIndexedRow(*layout, source, row)) {
      // Rows decoded before the bad index remain in `pixels`.
      return EFI_UNSUPPORTED;
    }
  }
  return EFI_SUCCESS;
}

size_t BmpFileSize(PictureSize size, BmpDepth depth) {
  // Unlike RowsSize, this pads the last row too: 3 by 2 at 24 bits gives 54 + 2 * 12 = 78 bytes.
  return kBmpHeaderSize + RowStride(size.Width, static_cast<size_t>(depth)) * size.Height;
}

EFI_STATUS EncodeBmp(std::span<const uint32_t> pixels, PictureSize size, BmpDepth depth,
                     std::span<uint8_t> file) {
  const size_t fileSize = BmpFileSize(size, depth);
  if (pixels.size() < size.PixelCount() || file.size() < fileSize) return EFI_BUFFER_TOO_SMALL;

  // Zeroed first, so the fields not set below hold 0, which for Compression means kUncompressed.
  BMP_HEADER header{};
  header.Signature = kSignature;
  header.FileSize = static_cast<uint32_t>(fileSize);
  header.PixelOffset = kBmpHeaderSize;
  header.InfoSize = kInfoHeaderSize;
  header.Width = size.Width;
  header.Height = size.Height;
  header.Planes = 1;
  header.BitsPerPixel = static_cast<uint16_t>(depth);
  header.ImageSize = static_cast<uint32_t>(fileSize - kBmpHeaderSize);
  std::memcpy(file.data(), &header, sizeof(header));

  const size_t stride = RowStride(size.Width, header.BitsPerPixel);
  for (size_t y = 0; y < size.Height; ++y) {
    // The target is exactly one stride long, so EncodeRow clears the padding of this row and
    // touches no other.
    EncodeRow(pixels.subspan((size.Height - 1 - y) * size.Width, size.Width),
              header.BitsPerPixel / kByteBits, file.subspan(kBmpHeaderSize + y * stride, stride));
  }
  return EFI_SUCCESS;
}

}  // namespace gfx
