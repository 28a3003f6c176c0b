// Decodes a full-screen picture with our decoder and with libjpeg-turbo's portable code.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "gfx/codecs/jpeg.h"
#include "tests/support/jpeg_peer.h"

namespace {

constexpr gfx::PictureSize kSize = {1024, 768};

// libjpeg-turbo reads the switch once, at its first use.
std::vector<uint8_t> TestFile(int lumaScale) {
  setenv("JSIMD_FORCENONE", "1", 1);
  return EncodeTestJpeg({.Size = kSize, .LumaColumns = lumaScale, .LumaRows = lumaScale});
}

void JpegOurs(benchmark::State& state, int lumaScale) {
  const std::vector<uint8_t> file = TestFile(lumaScale);
  for ([[maybe_unused]] auto run : state) {
    std::vector<uint32_t> pixels(kSize.PixelCount());
    if (EFI_ERROR(gfx::DecodeJpeg(file, pixels))) state.SkipWithError("the file did not decode");
    benchmark::DoNotOptimize(pixels.data());
  }
}

void JpegPeer(benchmark::State& state, int lumaScale) {
  const std::vector<uint8_t> file = TestFile(lumaScale);
  for ([[maybe_unused]] auto run : state) benchmark::DoNotOptimize(DecodeWithLibjpeg(file).data());
}

BENCHMARK_CAPTURE(JpegOurs, 444, 1);
BENCHMARK_CAPTURE(JpegPeer, 444, 1);
BENCHMARK_CAPTURE(JpegOurs, 420, 2);
BENCHMARK_CAPTURE(JpegPeer, 420, 2);

}  // namespace
