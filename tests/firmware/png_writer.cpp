/*
 * Builds a whole PNG file in memory and then writes it out in one go. The pixels become rows of
 * RGB bytes, the rows go into a zlib stream that stores them uncompressed, and each part is
 * wrapped in a chunk with its own length and checksum.
 */
#include "tests/firmware/png_writer.h"

#include <filesystem>
#include <fstream>

#include "tests/firmware/common.h"

namespace firmware {
namespace {

void AppendBigEndian(Bytes& to, uint32_t value) { Append(to, BytesOf(SwapBytes(value))); }

// The length counts the data alone, but the CRC covers the type as well, so `start` is taken after
// the length has been appended.
void AppendChunk(Bytes& file, std::string_view type, ByteSpan data) {
  AppendBigEndian(file, static_cast<uint32_t>(data.size()));
  const size_t start = file.size();
  Append(file, AsBytes(type));
  Append(file, data);
  AppendBigEndian(file, Crc32(ByteSpan{file}.subspan(start)));
}

// Reducing both sums at each step keeps them far below 32 bits. The single byte 0x61 gives low =
// 98 and high = 98, so the result is 0x00620062.
uint32_t Adler32(ByteSpan bytes) {
  constexpr uint32_t kModulus = 65521;
  uint32_t low = 1;
  uint32_t high = 0;
  for (const uint8_t byte : bytes) {
    low = (low + byte) % kModulus;
    high = (high + low) % kModulus;
  }
  return high << 16 | low;
}

// A zlib stream of uncompressed blocks: the zlib that the tree builds only inflates.
Bytes Store(ByteSpan data) {
  Bytes stream{0x78, 0x01};
  for (ByteSpan rest = data; !rest.empty();) {
    // A stored block has a 16-bit length, so 70000 bytes become a block of 65535 and a last one of
    // 4465.
    const auto size = static_cast<uint16_t>(std::min<size_t>(rest.size(), UINT16_MAX));
    const bool last = size == rest.size();
    stream.push_back(last ? 1 : 0);
    Append(stream, BytesOf(size));
    Append(stream, BytesOf(static_cast<uint16_t>(~size)));
    Append(stream, rest.first(size));
    rest = rest.subspan(size);
  }
  AppendBigEndian(stream, Adler32(data));
  return stream;
}

Bytes ScanLines(std::span<const uint32_t> pixels, uint32_t width) {
  constexpr uint8_t kNoFilter = 0;
  Bytes lines;
  for (size_t index = 0; index < pixels.size(); ++index) {
    // Each row starts with its filter type, so a row takes 1 + 3 * width bytes.
    if (index % width == 0) lines.push_back(kNoFilter);
    for (const int shift : {16, 8, 0})
      lines.push_back(static_cast<uint8_t>(pixels[index] >> shift));
  }
  return lines;
}

}  // namespace

void WritePng(const std::string& path, std::span<const uint32_t> pixels, uint32_t width) {
  constexpr uint8_t kEightBitRgb[] = {8, 2, 0, 0, 0};
  Bytes header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, static_cast<uint32_t>(pixels.size() / width));
  Append(header, kEightBitRgb);

  Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(file, "IHDR", header);
  AppendChunk(file, "IDAT", Store(ScanLines(pixels, width)));
  AppendChunk(file, "IEND", {});

  // Taking the absolute path first gives even a bare file name a parent folder.
  std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
  if (!(std::ofstream{path, std::ios::binary} << AsText(file))) Fault("cannot write " + path);
}

}  // namespace firmware
