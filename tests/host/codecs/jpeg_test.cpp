/*
 * Checks the JPEG decoder against libjpeg and makes sure that it refuses what it does not support.
 * EncodeTestJpeg builds the files in memory, so a test picks size, sampling and restart interval,
 * and then cuts or patches the bytes. Apart from the comparison with libjpeg, the tests of whole
 * files look only at the status that Decode returns.
 */
#include "gfx/codecs/jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/codecs/jpeg_transform.h"
#include "tests/support/jpeg_peer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// With luma doubled both ways a coded unit covers 16 by 16 pixels. 33 by 18 thus needs 3 by 2
// units, with the last column and row mostly outside the picture.
constexpr JpegOptions kSmall = {.Size = {33, 18}, .LumaColumns = 2, .LumaRows = 2};

// A caller may pass a size other than the picture's, to offer a buffer that does not fit.
EFI_STATUS Decode(ByteSpan file, gfx::PictureSize size = kSmall.Size) {
  std::vector<uint32_t> pixels(size.PixelCount());
  return gfx::DecodeJpeg(file, pixels);
}

// Gives the first match of the two bytes, or the size of the file if there is none. It does not
// parse segments.
size_t FindMarker(const Bytes& file, uint8_t marker) {
  return std::ranges::search(file, Bytes{0xFF, marker}).begin() - file.begin();
}

TEST(Jpeg, MatchesLibjpeg) {
  // The colour constants differ from the standard's by up to 2%.
  constexpr int kWorstChannelError = 6;
  constexpr double kWorstMeanError = 1.5;
  const JpegOptions cases[] = {
      {.Size = {64, 48}},
      {.Size = {1, 1}},
      {.Size = {101, 53}, .Quality = 100},
      {.Size = {101, 53}, .LumaColumns = 2, .LumaRows = 2},
      {.Size = {17, 9}, .LumaColumns = 2, .LumaRows = 2, .Quality = 10},
      {.Size = {99, 70}, .RestartInterval = 1},
      {.Size = {99, 70}, .LumaColumns = 2, .LumaRows = 2, .RestartInterval = 3},
      {.Size = {200, 90}, .Quality = 97, .OptimizedCodes = true},
  };
  for (const JpegOptions& options : cases) {
    SCOPED_TRACE(&options - cases);
    const Bytes file = EncodeTestJpeg(options);
    // A refused header turns into an empty size here, which fails the comparison instead of
    // reading an absent value.
    ASSERT_EQ(gfx::ReadJpegInfo(file).value_or(gfx::JpegInfo{}).Size, options.Size);
    std::vector<uint32_t> pixels(options.Size.PixelCount());
    ASSERT_EQ(gfx::DecodeJpeg(file, pixels), EFI_SUCCESS);

    const std::vector<uint32_t> expected = DecodeWithLibjpeg(file);
    int worst = 0;
    double sum = 0;
    // This runs over all four bytes of a pixel, but the mean below counts three. The fourth should
    // be equal in both pictures and would otherwise water down the mean.
    for (size_t i = 0; i < AsBytes(pixels).size(); ++i) {
      const int error = std::abs(AsBytes(pixels)[i] - AsBytes(expected)[i]);
      worst = std::max(worst, error);
      sum += error;
    }
    EXPECT_LE(worst, kWorstChannelError);
    EXPECT_LE(sum / static_cast<double>(3 * pixels.size()), kWorstMeanError);
  }
}

TEST(Jpeg, ShortCutForFlatBlocksEqualsTheTransform) {
  // A block with nothing but its DC value is flat, and each sample is that value divided by 8 and
  // rounded: 805 / 8 = 100.6 gives 101.
  for (const auto& [dc, sample] : {std::pair{80, 10}, {805, 101}, {-80, -10}}) {
    gfx::JpegBlock block{static_cast<int16_t>(dc)};
    gfx::JpegInverseDct(block);
    EXPECT_EQ(std::ranges::count(block, sample), 64);
    EXPECT_EQ(gfx::JpegFlatSample(static_cast<int16_t>(dc)), sample);
  }
}

TEST(Jpeg, SkipsSegmentsByLengthWhateverTheyHold) {
  Bytes file = EncodeTestJpeg(kSmall);
  // The length of 8 counts its own two bytes and the six after it. Those look like a start of
  // image, a progressive frame and an end of image, so a decoder that searched for markers would
  // stumble here. The segment goes in right behind the file's own start marker.
  const Bytes thumbnail = {0xFF, 0xE1, 0, 8, 0xFF, 0xD8, 0xFF, 0xC2, 0xFF, 0xD9};
  file.insert(file.begin() + 2, thumbnail.begin(), thumbnail.end());
  EXPECT_EQ(Decode(file), EFI_SUCCESS);
}

TEST(Jpeg, RefusesOtherKinds) {
  for (const JpegOptions& options : {JpegOptions{.Size = kSmall.Size, .LumaColumns = 2},
                                     JpegOptions{.Size = kSmall.Size, .Progressive = true},
                                     JpegOptions{.Size = kSmall.Size, .Gray = true}}) {
    EXPECT_EQ(Decode(EncodeTestJpeg(options)), EFI_UNSUPPORTED);
  }
  EXPECT_EQ(Decode(EncodeTestJpeg(kSmall), {33, 17}), EFI_BUFFER_TOO_SMALL);
}

TEST(Jpeg, RefusesEveryTruncation) {
  JpegOptions options = kSmall;
  // Restart markers in the data make some cuts fall on or right behind a marker.
  options.RestartInterval = 2;
  const Bytes file = EncodeTestJpeg(options);
  constexpr ptrdiff_t kEndMarkerSize = 2;
  for (auto end = file.begin(); end < file.end() - kEndMarkerSize; ++end) {
    ASSERT_EQ(Decode(Bytes{file.begin(), end}), EFI_UNSUPPORTED) << end - file.begin();
  }
}

TEST(Jpeg, RefusesDamage) {
  const Bytes good = EncodeTestJpeg(kSmall);
  const size_t frame = FindMarker(good, 0xC0);
  const size_t scan = FindMarker(good, 0xDA);
  // The offsets count from the marker's 0xFF. In the frame, 5 is the height, followed by the
  // width, and 12 is the first component's quantisation table. In the scan, 6 names the first
  // component's Huffman tables, and the coded data starts at 14. The huge size must be refused as
  // unsupported, although the buffer is too small for it as well.
  const struct {
    const char* What;
    size_t Offset;
    Bytes Patch;
  } cases[] = {
      {"no height", frame + 5, {0, 0}},
      {"far larger than its data", frame + 5, {0x70, 0, 0x70, 0}},
      {"a quantisation table that is not there", frame + 12, {3}},
      {"a Huffman table that is not there", scan + 6, {0x22}},
      {"three codes of one bit", FindMarker(good, 0xC4) + 5, {3, 0, 3}},
      {"bits that match no code", scan + 14, {0xFF, 0, 0xFF, 0, 0xFF, 0}},
      // A DC of 0, then four times sixteen zeros, in the standard's tables.
      {"a run past the block", scan + 14, {0x3F, 0xCF, 0xF9, 0xFF, 0, 0x3F, 0xE7}},
  };
  for (const auto& damage : cases) {
    Bytes file = good;
    std::ranges::copy(damage.Patch, &file[damage.Offset]);
    EXPECT_EQ(Decode(file), EFI_UNSUPPORTED) << damage.What;
  }
}

}  // namespace
