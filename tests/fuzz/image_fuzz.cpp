// Decodes an arbitrary file as a picture of the user interface, and draws it.

#include <zlib.h>

#include <cstdlib>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/codecs/png.h"
#include "gfx/image_decoder.h"
#include "tests/firmware/machine.h"

namespace {

// A mutated PNG chunk would otherwise never get past its checksum.
void MendPngChecksums(std::span<uint8_t> file) {
  constexpr size_t kSignatureSize = 8;
  constexpr size_t kFieldSize = 4;  // of the length, the type and the checksum
  auto rest = file.subspan(std::min(kSignatureSize, file.size()));
  while (rest.size() >= 3 * kFieldSize) {
    size_t length = 0;
    for (const uint8_t byte : rest.first(kFieldSize)) length = length << 8 | byte;
    if (length > rest.size() - 3 * kFieldSize) return;
    const uLong checksum = crc32(0, &rest[kFieldSize], static_cast<uInt>(kFieldSize + length));
    rest = rest.subspan(2 * kFieldSize + length);
    for (size_t i = 0; i < kFieldSize; ++i) rest[i] = checksum >> (8 * (kFieldSize - 1 - i));
    rest = rest.subspan(kFieldSize);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static firmware::Machine machine;
  std::vector<uint8_t> file{data, data + size};
  if (gfx::IsPng(file)) MendPngChecksums(file);

  const size_t blocks = machine.Pool.LiveBlocks();
  if (const auto picture = gfx::DecodeImage(file)) {
    gfx::Bitmap target = gfx::Bitmap::Create(16, 16).value_or(gfx::Bitmap{});
    gfx::Canvas{target}.DrawBitmapRect(*picture, picture->Bounds(), gfx::ToRect(target.Bounds()));
  }
  if (machine.Pool.LiveBlocks() != blocks) std::abort();
  return 0;
}
