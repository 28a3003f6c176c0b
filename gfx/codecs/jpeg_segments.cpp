/*
 * Walks a JPEG file's segments up to the first scan and collects what decoding needs, without
 * copying any table. SegmentParser reads a marker, cuts out the segment's body and hands it to the
 * method for its kind. Tables are kept by number as they arrive, and the scan header then picks
 * the ones for each component, so the frame and the tables must come before it. Parsing succeeds
 * only at a scan whose remaining bytes could hold the claimed picture.
 */
#include "gfx/codecs/jpeg_segments.h"

#include <algorithm>
#include <numeric>

namespace gfx {
namespace {

// A 16-bit number as the file stores it. Being made of single bytes, it needs no alignment and
// causes no padding in the headers below.
struct BIG_ENDIAN_16 {
  uint8_t High;
  uint8_t Low;

  uint16_t Value() const { return static_cast<uint16_t>(High << 8 | Low); }
};

struct FRAME_HEADER {
  uint8_t Precision;
  BIG_ENDIAN_16 Height;
  BIG_ENDIAN_16 Width;
  uint8_t ComponentCount;
  struct {
    uint8_t Id;
    uint8_t Sampling;
    uint8_t QuantizationTable;
  } Components[kJpegComponentCount];
};
// Six bytes of fixed fields and three for each of three components; padding would shift the fields
// away from their places in the file.
static_assert(sizeof(FRAME_HEADER) == 15);

struct SCAN_HEADER {
  uint8_t ComponentCount;
  struct {
    uint8_t Id;
    uint8_t HuffmanTables;  // The DC table's number in the high nibble, the AC table's in the low.
  } Components[kJpegComponentCount];
};
static_assert(sizeof(SCAN_HEADER) == 7);

constexpr uint8_t kSamplePrecision = 8;
// Sampling bytes hold the horizontal factor in the high nibble and the vertical one in the low
// nibble.
constexpr uint8_t kSampledOnce = 0x11;
constexpr uint8_t kSampledTwiceEachWay = 0x22;
constexpr uint8_t kRedComponentId = 'R';  // Marks a file that holds RGB instead of YCbCr.
constexpr size_t kTableCount = 4;
constexpr size_t kHuffmanClassCount = 2;
constexpr size_t kDcClass = 0;
constexpr size_t kAcClass = 1;

using JfifTag = std::array<uint8_t, 5>;
constexpr JfifTag kJfifTag = {'J', 'F', 'I', 'F', 0};

constexpr size_t HighNibble(uint8_t byte) { return byte >> 4; }
constexpr size_t LowNibble(uint8_t byte) { return byte & 0x0F; }

// A segment's length counts its own two bytes.
std::optional<ByteSpan> ReadSegmentBody(ByteReader& reader) {
  const auto length = reader.Read<BIG_ENDIAN_16>();
  // A length below 2 would make the subtraction wrap around; exactly 2 means an empty body.
  if (!length || length->Value() < sizeof(BIG_ENDIAN_16)) return std::nullopt;
  return reader.ReadBytes(length->Value() - sizeof(BIG_ENDIAN_16));
}

// Every block takes two bits at least. Checking that keeps a few bytes from claiming gigabytes.
bool ScanCanHoldPicture(const JpegSegments& segments) {
  constexpr size_t kMostBlocksInByte = 4;
  const size_t side = segments.McuSide();
  const PictureSize size = segments.Info.Size;
  // Partly covered MCUs count in full. A 1920 x 1080 picture in 4:2:0 has 120 * 68 = 8160 MCUs of
  // 6 blocks, so its scan needs at least 48960 / 4 = 12240 bytes.
  const size_t mcus = ((size.Width + side - 1) / side) * ((size.Height + side - 1) / side);
  const size_t blocksInMcu = segments.LumaScale * segments.LumaScale + kJpegComponentCount - 1;
  return mcus * blocksInMcu <= segments.Scan.size() * kMostBlocksInByte;
}

class SegmentParser {
 public:
  std::optional<JpegSegments> Parse(ByteSpan file) {
    ByteReader reader{file};
    if (ReadJpegMarker(reader) != JpegMarker::StartOfImage) return std::nullopt;
    while (const auto marker = ReadJpegMarker(reader)) {
      // These markers stand alone: no length follows them, so reading a body would swallow the
      // next segment.
      if (marker == JpegMarker::StartOfImage || IsJpegRestartMarker(*marker)) continue;
      const auto body = ReadSegmentBody(reader);
      // The body gets a reader of its own. However much of it is used, the outer reader already
      // stands behind the segment.
      if (!body || !ReadSegment(*marker, ByteReader{*body})) return std::nullopt;
      if (marker == JpegMarker::StartOfScan) {
        // The end of the scan is not searched for here; the bit reader stops at markers by itself.
        Result_.Scan = reader.Rest();
        return ScanCanHoldPicture(Result_) ? std::optional{Result_} : std::nullopt;
      }
    }
    return std::nullopt;
  }

 private:
  bool ReadSegment(JpegMarker marker, ByteReader body) {
    switch (marker) {
      case JpegMarker::BaselineFrame:
        return ReadFrame(body);
      case JpegMarker::HuffmanTables:
        return ReadHuffmanTables(body);
      case JpegMarker::QuantizationTables:
        return ReadQuantizationTables(body);
      case JpegMarker::RestartInterval:
        return ReadRestartInterval(body);
      case JpegMarker::StartOfScan:
        return ReadScanHeader(body);
      case JpegMarker::FirstApplication:
        if (body.Read<JfifTag>() == kJfifTag) Result_.Info.IsJfif = true;
        return true;
      default:  // Application data and comments are skipped; the rest are other kinds of JPEG.
        // Goes by the marker's number: 0xE1 and above pass, while 0xC2, a progressive frame,
        // fails.
        return marker > JpegMarker::FirstApplication;
    }
  }

  bool ReadFrame(ByteReader& body) {
    Frame_ = body.Read<FRAME_HEADER>();
    if (!Frame_ || Frame_->Precision != kSamplePrecision ||
        Frame_->ComponentCount != kJpegComponentCount) {
      return false;
    }
    const auto& [luma, blue, red] = Frame_->Components;
    // The components are taken by position, and the first one's id serves only to detect RGB.
    if (luma.Id == kRedComponentId) return false;
    if (luma.Sampling != kSampledOnce && luma.Sampling != kSampledTwiceEachWay) return false;
    if (blue.Sampling != kSampledOnce || red.Sampling != kSampledOnce) return false;

    // Both nibbles are equal in the two values accepted above, so either gives the scale: 0x11
    // gives 1 and 0x22 gives 2.
    Result_.LumaScale = LowNibble(luma.Sampling);
    Result_.Info.Size = {Frame_->Width.Value(), Frame_->Height.Value()};
    const size_t pixels = Result_.Info.Size.PixelCount();
    // A width or height of 0 is refused here, and so is 65535 x 65535, which is far over the
    // limit.
    return pixels > 0 && pixels < kPicturePixelLimit;
  }

  bool ReadHuffmanTables(ByteReader& body) {
    // One segment may define several tables, so this reads until the body is used up. An id of
    // 0x11 is AC table 1; defining a number again replaces the earlier table.
    while (const auto id = body.Read<uint8_t>()) {
      if (HighNibble(*id) >= kHuffmanClassCount || LowNibble(*id) >= kTableCount) return false;
      const auto counts = body.ReadBytes(kJpegLongestCode);
      if (!counts) return false;
      // The counts add up to the number of symbols, so a table that is kept has a symbol for every
      // code it announces.
      const auto symbols = body.ReadBytes(std::accumulate(counts->begin(), counts->end(), 0U));
      if (!symbols) return false;
      Huffman_[HighNibble(*id)][LowNibble(*id)] = {*counts, *symbols};
    }
    return true;
  }

  // An id with a high nibble announces 16-bit factors, which baseline files do not have.
  bool ReadQuantizationTables(ByteReader& body) {
    while (const auto id = body.Read<uint8_t>()) {
      const auto factors = body.ReadBytes(kJpegBlockArea);
      if (*id >= kTableCount || !factors) return false;
      Quantization_[*id] = *factors;
    }
    return true;
  }

  bool ReadRestartInterval(ByteReader& body) {
    const auto interval = body.Read<BIG_ENDIAN_16>();
    if (!interval) return false;
    // An interval of 0 is accepted and means that the scan has no restarts, though the segment is
    // still recorded as present.
    Result_.RestartInterval = interval->Value();
    Result_.Info.HasRestartSegment = true;
    return true;
  }

  bool ReadScanHeader(ByteReader& body) {
    const auto scan = body.Read<SCAN_HEADER>();
    // The frame must be known by now, since it names each component's quantization table.
    if (!Frame_ || !scan || scan->ComponentCount != kJpegComponentCount) return false;
    for (size_t i = 0; i < kJpegComponentCount; ++i) {
      if (!LoadJpegTables(Frame_->Components[i].QuantizationTable,
                          scan->Components[i].HuffmanTables, Result_.Components[i])) {
        return false;
      }
    }
    return true;
  }

  // False when the component names a table that this file has not defined.
  bool LoadJpegTables(size_t quantization, uint8_t huffman, JpegComponentTables& tables) const {
    const size_t dc = HighNibble(huffman);
    const size_t ac = LowNibble(huffman);
    // All three numbers come from the file and must be checked before they index the arrays.
    if (std::max({quantization, dc, ac}) >= kTableCount) return false;
    tables = {Quantization_[quantization], Huffman_[kDcClass][dc], Huffman_[kAcClass][ac]};
    // A table not yet defined is still an empty span. The counts are tested, not the symbols,
    // because a stored table always has 16 counts but may have no symbols.
    return !tables.Quantization.empty() && !tables.Dc.Counts.empty() && !tables.Ac.Counts.empty();
  }

  JpegSegments Result_;
  std::optional<FRAME_HEADER> Frame_;
  // Indexed by the table numbers that the file uses; the Huffman tables by class first, DC before
  // AC.
  std::array<ByteSpan, kTableCount> Quantization_;
  std::array<std::array<JpegHuffmanSource, kTableCount>, kHuffmanClassCount> Huffman_;
};

}  // namespace

std::optional<JpegMarker> ReadJpegMarker(ByteReader& reader) {
  auto byte = reader.Read<uint8_t>();
  // At least one 0xFF is required, and further ones are fill: FF FF D8 reads as StartOfImage.
  if (byte != kJpegMarkerPrefix) return std::nullopt;
  while (byte == kJpegMarkerPrefix) byte = reader.Read<uint8_t>();
  if (!byte) return std::nullopt;
  return JpegMarker{*byte};
}

std::optional<JpegSegments> ParseJpegMarkers(ByteSpan file) { return SegmentParser{}.Parse(file); }

}  // namespace gfx
