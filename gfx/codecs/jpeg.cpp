/*
 * Decodes a baseline scan into pixels, one MCU at a time. DecodeJpeg takes parsed segments, or has
 * ParseJpegMarkers produce them, and picks the ScanDecoder that matches the luminance sampling.
 * That class builds its Huffman tables first, then for each MCU checks for a restart, decodes the
 * blocks, converts them to RGB and copies out the part inside the picture. The bit reader and the
 * DC predictors carry over from one block to the next, so MCUs must be decoded in file order and
 * none can be skipped.
 */
#include "gfx/codecs/jpeg.h"

#include <algorithm>
#include <array>

#include "gfx/codecs/jpeg_huffman.h"
#include "gfx/codecs/jpeg_segments.h"
#include "gfx/codecs/jpeg_transform.h"

namespace gfx {
namespace {

constexpr uint8_t kEndOfBlock = 0;
constexpr uint8_t kValueSizeMask = 0x0F;
constexpr int kZeroRunShift = 4;
constexpr int32_t kLevelShift = 128;

// The place in the block of each coefficient, in the order of the file.
constexpr std::array<uint8_t, kJpegBlockArea> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The decoding state of one of Y, Cb and Cr.
struct Component {
  ByteSpan Quantization;
  JpegHuffmanTable Dc;
  JpegHuffmanTable Ac;
  // The latest DC coefficient, before it is multiplied by its quantization factor.
  int16_t Predictor;
};

// Decodes the next block into samples. False for an unknown code or a run past the block's end.
bool DecodeJpegBlock(JpegBitReader& bits, Component& component, JpegBlock& block) {
  const auto dcSymbol = bits.ReadSymbol(component.Dc);
  if (!dcSymbol) return false;
  // The file stores only the difference from the component's previous block: a predictor of 50 and
  // a difference of -3 give 47, which a factor of 16 turns into a coefficient of 752.
  component.Predictor =
      static_cast<int16_t>(component.Predictor + bits.ReadValue(*dcSymbol & kValueSizeMask));
  // This also zeroes the other 63 places, which still hold the previous MCU's samples; the loop
  // below writes only the coefficients that the file codes.
  block = {static_cast<int16_t>(component.Predictor * component.Quantization[0])};

  size_t index = 1;
  for (; index < kJpegBlockArea; ++index) {
    const auto symbol = bits.ReadSymbol(component.Ac);
    if (!symbol) return false;
    if (*symbol == kEndOfBlock) break;
    // The high nibble counts the zeros to skip, the low one the bits of the value. 0xF0 skips 15
    // and stores a zero as the sixteenth, so it needs no case of its own.
    index += *symbol >> kZeroRunShift;
    if (index >= kJpegBlockArea) return false;
    const int32_t value = bits.ReadValue(*symbol & kValueSizeMask);
    block[kZigzag[index]] = static_cast<int16_t>(value * component.Quantization[index]);
  }

  // The end-of-block code came first, so only the DC coefficient is set and the full transform can
  // be spared. The 752 from above gives 94 in all 64 places.
  if (index == 1) {
    block.fill(JpegFlatSample(block[0]));
  } else {
    JpegInverseDct(block);
  }
  return true;
}

// Decodes a scan whose minimum coded units (MCUs) have `Scale` x `Scale` luminance blocks and one
// block each of Cb and Cr.
template <size_t Scale>
class ScanDecoder {
 public:
  ScanDecoder(const JpegSegments& segments, std::span<uint32_t> pixels)
      : Segments_(segments), Pixels_(pixels), Bits_(segments.Scan) {}

  bool DecodeJpegScan() {
    if (!LoadComponents()) return false;
    const PictureSize size = Segments_.Info.Size;
    size_t decoded = 0;
    for (size_t top = 0; top < size.Height; top += kSide) {
      for (size_t left = 0; left < size.Width; left += kSide) {
        // The restart check gets the number of MCUs finished before this one. On failure the MCUs
        // stored so far stay in the output.
        if (!RestartIfDue(decoded++) || !DecodeJpegMcu()) return false;
        ConvertMcu();
        StoreMcu(left, top);
      }
    }
    return true;
  }

 private:
  static constexpr size_t kSide = Scale * kJpegBlockSide;

  bool LoadComponents() {
    for (size_t i = 0; i < kJpegComponentCount; ++i) {
      const JpegComponentTables& tables = Segments_.Components[i];
      Components_[i].Quantization = tables.Quantization;
      // The table is built in place because its lookup array is part of the component. Counts that
      // do not form a valid code are found here, not while parsing.
      if (!BuildJpegHuffmanTable(tables.Dc, Components_[i].Dc) ||
          !BuildJpegHuffmanTable(tables.Ac, Components_[i].Ac)) {
        return false;
      }
    }
    return true;
  }

  bool RestartIfDue(size_t decoded) {
    const size_t interval = Segments_.RestartInterval;
    // With an interval of 4, restarts come before MCUs 4, 8 and so on, but not before the first or
    // after the last. An interval of 0 means none.
    if (interval == 0 || decoded == 0 || decoded % interval != 0) return true;
    for (Component& component : Components_) component.Predictor = 0;
    return Bits_.Restart();
  }

  bool DecodeJpegMcu() {
    auto& [luma, blue, red] = Components_;
    for (JpegBlock& block : Luma_) {
      if (!DecodeJpegBlock(Bits_, luma, block)) return false;
    }
    // The reader supplies zeros past its data, so one check for each MCU is enough to reject a
    // scan that is cut short.
    return DecodeJpegBlock(Bits_, blue, Cb_) && DecodeJpegBlock(Bits_, red, Cr_) &&
           !Bits_.Overran();
  }

  int32_t LumaAt(size_t x, size_t y) const {
    // With a Scale of 2, x = 9 and y = 3 lie in block 1, at place 3 * 8 + 1 = 25.
    const JpegBlock& block = Luma_[y / kJpegBlockSide * Scale + x / kJpegBlockSide];
    return block[y % kJpegBlockSide * kJpegBlockSide + x % kJpegBlockSide] + kLevelShift;
  }

  // Each pair of chroma samples serves a square of Scale x Scale pixels.
  void ConvertMcu() {
    for (size_t i = 0; i < kJpegBlockArea; ++i) {
      const JpegChroma chroma{Cb_[i], Cr_[i]};
      for (size_t pixel = 0; pixel < Scale * Scale; ++pixel) {
        // With a Scale of 2, chroma sample 9 (column 1, row 1) covers columns 2 and 3 of rows 2
        // and 3.
        const size_t x = i % kJpegBlockSide * Scale + pixel % Scale;
        const size_t y = i / kJpegBlockSide * Scale + pixel / Scale;
        Mcu_[y * kSide + x] = YCbCrToRgb(LumaAt(x, y), chroma);
      }
    }
  }

  // The units of the last row and column may reach past the picture.
  void StoreMcu(size_t left, size_t top) {
    const PictureSize size = Segments_.Info.Size;
    const size_t width = std::min(kSide, size.Width - left);
    const size_t height = std::min(kSide, size.Height - top);
    for (size_t y = 0; y < height; ++y) {
      std::copy_n(&Mcu_[y * kSide], width, &Pixels_[(top + y) * size.Width + left]);
    }
  }

  const JpegSegments& Segments_;
  std::span<uint32_t> Pixels_;
  JpegBitReader Bits_;
  std::array<Component, kJpegComponentCount> Components_{};
  std::array<JpegBlock, Scale * Scale> Luma_{};
  JpegBlock Cb_{};
  JpegBlock Cr_{};
  std::array<uint32_t, kSide * kSide> Mcu_{};
};

}  // namespace

std::optional<JpegInfo> ReadJpegInfo(ByteSpan file) {
  const auto segments = ParseJpegMarkers(file);
  if (!segments) return std::nullopt;
  return segments->Info;
}

EFI_STATUS DecodeJpeg(ByteSpan file, std::span<uint32_t> pixels) {
  const auto segments = ParseJpegMarkers(file);
  return segments ? DecodeJpeg(*segments, pixels) : EFI_UNSUPPORTED;
}

EFI_STATUS DecodeJpeg(const JpegSegments& segments, std::span<uint32_t> pixels) {
  // StoreMcu writes without checking the span's length, so this must come first.
  if (pixels.size() < segments.Info.Size.PixelCount()) return EFI_BUFFER_TOO_SMALL;
  const bool decoded = segments.LumaScale == 1 ? ScanDecoder<1>{segments, pixels}.DecodeJpegScan()
                                               : ScanDecoder<2>{segments, pixels}.DecodeJpegScan();
  return decoded ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace gfx
