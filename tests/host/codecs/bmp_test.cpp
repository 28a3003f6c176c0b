/*
 * Checks the BMP decoder and encoder against seed files from other tools and against damaged
 * copies of them. Pattern computes the picture that the seeds hold, so a decoded file can be
 * compared pixel by pixel. The last test covers BmpExtent, which works out from the header alone
 * how many bytes of a file are needed.
 */
#include "gfx/codecs/bmp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint32_t>;

// The odd width leaves rows that need padding in the formats below 32 bits: 11 pixels of 3 bytes
// make 33, which is padded to 36.
constexpr gfx::PictureSize kSize = {11, 5};

// The seeds were written by Pillow and ImageMagick from this pattern.
Pixels Pattern(uint32_t colors) {
  // The first two are black and white, so Pattern(2) suits the file of one bit per pixel. For x =
  // 3 and y = 1 the index is (9 + 3 + 1) % 5 = 3.
  constexpr uint32_t kColors[] = {0xFF000000, 0xFFFFFFFF, 0xFFC81E28, 0xFF0AB45A, 0xFF143CDC};
  Pixels pixels;
  for (uint32_t y = 0; y < kSize.Height; ++y) {
    for (uint32_t x = 0; x < kSize.Width; ++x)
      pixels.push_back(kColors[(x * x + 3 * y + x / 2) % colors]);
  }
  return pixels;
}

Bytes Seed(const std::string& name) {
  std::ifstream file{FOYER_SOURCE_DIR "/tests/fuzz/seeds/bmp/" + name + ".bmp", std::ios::binary};
  return {std::istreambuf_iterator<char>{file}, {}};
}

// Empty when the file is refused.
Pixels Decode(ByteSpan file) {
  Pixels pixels(kSize.PixelCount());
  return gfx::DecodeBmp(file, pixels) == EFI_SUCCESS ? pixels : Pixels{};
}

TEST(Bmp, MatchesOtherToolsExactly) {
  EXPECT_EQ(Decode(Seed("1bit")), Pattern(2));
  for (const char* name : {"4bit", "4bit_long_header", "8bit", "24bit", "32bit"}) {
    EXPECT_EQ(gfx::ReadBmpSize(Seed(name)), kSize) << name;
    EXPECT_EQ(Decode(Seed(name)), Pattern(5)) << name;
  }
}

TEST(Bmp, WritesTheRowsThatOtherToolsWrite) {
  // The filler shows up in the comparison if the encoder leaves a byte unwritten, padding
  // included.
  Bytes file(gfx::BmpFileSize(kSize, gfx::BmpDepth::Rgb24), 0xEE);
  ASSERT_EQ(gfx::EncodeBmp(Pattern(5), kSize, gfx::BmpDepth::Rgb24, file), EFI_SUCCESS);
  Bytes expected = Seed("24bit");
  constexpr size_t kResolutionOffset = 38;  // We leave the resolution open.
  // Eight zero bytes clear both the horizontal and the vertical resolution.
  ASSERT_TRUE(WriteAt(expected, kResolutionOffset, uint64_t{0}));
  EXPECT_EQ(file, expected);
}

TEST(Bmp, RefusesDamageAndOtherKinds) {
  const Bytes good = Seed("8bit");
  // The offsets are those of the BMP headers: 10 is the start of the rows, 14 the size of the
  // second header, 18 the width, 22 the height, 28 the depth and 30 the compression. 0xFFFFFFFB is
  // -5 as a signed height, the same five rows stored from the top.
  const struct {
    const char* What;
    size_t Offset;
    uint32_t Value;
  } cases[] = {
      {"rows past the end", 10, 0xFFFFFFF0},
      {"no room for the palette", 10, 58},
      {"a header past the end", 14, 0xFFFFFFFF},
      {"no width", 18, 0},
      {"top-down", 22, 0xFFFFFFFB},
      {"16 bits", 28, 16},
      {"run-length coded", 30, 1},
  };
  for (const auto& damage : cases) {
    Bytes file = good;
    ASSERT_TRUE(WriteAt(file, damage.Offset, damage.Value));
    EXPECT_EQ(Decode(file), Pixels{}) << damage.What;
  }
  // The last byte is padding.
  for (auto end = good.begin(); end < good.end() - 1; ++end) {
    // The longest cut is two bytes short. A row has 11 bytes and one of padding, so a file that
    // lacks only its last byte still holds all pixels.
    ASSERT_EQ(Decode(Bytes{good.begin(), end}), Pixels{}) << end - good.begin();
  }
}

TEST(Bmp, BoundsAFileThatComesWithoutItsLengthByItsHeader) {
  for (const char* name : {"1bit", "4bit", "4bit_long_header", "8bit", "24bit", "32bit"}) {
    const Bytes file = Seed(name);
    const size_t extent = gfx::BmpExtent({file.data(), gfx::kBmpHeaderSize});
    EXPECT_LE(extent, file.size()) << name;
    EXPECT_GE(extent + 3, file.size()) << name << ": no more than the last row's padding is left";
    EXPECT_EQ(Decode({file.data(), extent}), Decode(file)) << name;
  }
  const Bytes good = Seed("24bit");
  constexpr size_t kStride = 36;  // 11 pixels of 3 bytes, and a byte of padding
  // The extent follows from the rows and not from the size field. Five rows take 36 * 5 bytes,
  // less the 3 that pad the last one. It may exceed the file, as with ten rows, and is 0 for a
  // header that is refused.
  const struct {
    const char* What;
    size_t Offset;
    uint32_t Value;
    size_t Extent;
  } cases[] = {
      {"a size field far past the rows", 2, 0xFFFFFFF0, gfx::kBmpHeaderSize + kStride * 5 - 3},
      {"taller", 22, 10, gfx::kBmpHeaderSize + kStride * 10 - 3},
      {"rows further in than any palette reaches", 10, 0x10000, 0},
      {"run-length coded", 30, 1, 0},
  };
  for (const auto& damage : cases) {
    Bytes file = good;
    ASSERT_TRUE(WriteAt(file, damage.Offset, damage.Value));
    EXPECT_EQ(gfx::BmpExtent({file.data(), gfx::kBmpHeaderSize}), damage.Extent) << damage.What;
  }
}

}  // namespace
