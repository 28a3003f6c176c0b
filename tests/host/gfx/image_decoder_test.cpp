/*
 * Decodes small sample files and compares them with pictures drawn on a canvas. The decoder gets
 * only the bytes, never the file name, so the format has to come from the content. Damaged copies
 * of the same samples, and allocations that fail, check that decoding gives up without a result or
 * a leak.
 */
#include "gfx/image_decoder.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "tests/host/gfx/picture_helpers.h"
#include "tests/support/firmware_test.h"

namespace gfx {
namespace {

using ImageDecoderTest = FirmwareTest;

// Each is 16 x 16, in two halves.
std::vector<uint8_t> Sample(const std::string& name) {
  std::ifstream file{FOYER_SOURCE_DIR "/tests/fuzz/seeds/image/" + name, std::ios::binary};
  return {std::istreambuf_iterator<char>{file}, {}};
}

TEST_F(ImageDecoderTest, DecodesByContentToPremultipliedPixels) {
  const struct {
    const char* Name;
    ImageFormat Format;
    Color Left, Right;
    int Tolerance;
  } kSamples[] = {{"rgba.png", ImageFormat::Png, 0xFFFF0000, 0x800000FF, 0},
                  {"palette.png", ImageFormat::Png, 0xFFFF0000, 0x800000FF, 0},
                  {"rgb.png", ImageFormat::Png, 0xFFFF0000, 0xFF0000FF, 0},
                  {"gray16_interlaced.png", ImageFormat::Png, kWhite, 0xFF404040, 0},
                  {"rgb.bmp", ImageFormat::Bmp, 0xFFFF0000, 0xFF0000FF, 0},
                  {"baseline.jpg", ImageFormat::Jpeg, 0xFFFF0000, 0xFF0000FF, 8}};
  for (const auto& sample : kSamples) {
    SCOPED_TRACE(sample.Name);
    Bitmap expected = Filled(16, 16, sample.Right);
    Canvas{expected}.DrawRect({0, 0, 8, 16}, {.Color = sample.Left});

    const std::vector<uint8_t> file = Sample(sample.Name);
    EXPECT_EQ(CreateImageDecoder(file).Format, sample.Format);
    const Bitmap decoded = DecodeImage(file).value_or(Bitmap{});
    // Stops on a size mismatch, as Compare indexes both bitmaps by the size of the first. A failed
    // decode arrives as an empty bitmap and ends here too.
    ASSERT_EQ(decoded.Bounds(), expected.Bounds());
    EXPECT_LE(Compare(decoded, expected).Worst, sample.Tolerance);
    EXPECT_EQ(decoded.IsOpaque(), AlphaOf(sample.Right) == kOpaque);
  }
}

TEST_F(ImageDecoderTest, JpegMustBeJfifWithoutRestartSegment) {
  std::vector<uint8_t> notJfif = Sample("baseline.jpg");
  notJfif[3] = 0xE1;
  EXPECT_FALSE(DecodeImage(notJfif));

  std::vector<uint8_t> restarts = Sample("baseline.jpg");
  // Offset 20 follows the 2 bytes of the start marker and the 18 of the JFIF segment. The interval
  // is 0, meaning no restarts, but the presence of the segment is enough for a refusal.
  restarts.insert(restarts.begin() + 20, {0xFF, 0xDD, 0, 4, 0, 0});
  EXPECT_FALSE(DecodeImage(restarts));
}

TEST_F(ImageDecoderTest, PngFailsCleanlyWhenCutShortOrOutOfMemory) {
  const std::vector<uint8_t> file = Sample("rgba.png");
  const LeakCheck leaks;
  // Length, type and checksum of the empty IEND chunk, 4 bytes each. Cuts within it are not tried,
  // as the pixel data is complete by then.
  constexpr size_t kEndChunkSize = 12;
  for (size_t size = 0; size < file.size() - kEndChunkSize; ++size) {
    EXPECT_FALSE(DecodeImage(std::span{file}.first(size))) << size;
  }
  // A missing result is accepted only when the injected failure was really met.
  FailEachAllocation([&] { EXPECT_TRUE(DecodeImage(file) || Pool.Failures.Fired()); });
}

}  // namespace
}  // namespace gfx
