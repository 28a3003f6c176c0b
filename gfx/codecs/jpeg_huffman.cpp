/*
 * Builds the Huffman decoding tables and does the slower part of reading a scan: refilling the bit
 * window, matching codes too long for the lookup, and crossing restart markers. The window takes
 * bytes until it meets a marker, which stays unread for Restart to find.
 */
#include "gfx/codecs/jpeg_huffman.h"

#include <algorithm>
#include <span>

#include "gfx/codecs/jpeg_segments.h"

namespace gfx {
namespace {

constexpr unsigned kByteBits = 8;
constexpr uint8_t kStuffedZero = 0;

// Enters a short code under every lookup index that begins with it.
void AddToLookup(JpegHuffmanTable& table, uint32_t code, unsigned length, uint8_t symbol) {
  // Code 101 of length 3 leaves 6 spare bits and fills entries 320 to 383.
  const unsigned spareBits = JpegHuffmanTable::kLookupBits - length;
  std::ranges::fill(std::span{table.Lookup}.subspan(code << spareBits, size_t{1} << spareBits),
                    JpegHuffmanTable::Entry{static_cast<uint8_t>(length), symbol});
}

}  // namespace

// Codes of one length are consecutive, and the next length goes on from twice the code reached.
// Counts of 0, 1 and 5 give code 0 at length 2 and codes 2 to 6 at length 3, whose bias of 1 maps
// them to symbols 1 to 5.
bool BuildJpegHuffmanTable(const JpegHuffmanSource& source, JpegHuffmanTable& table) {
  table = {};
  table.Symbols = source.Symbols;
  uint32_t code = 0;
  uint32_t index = 0;
  for (unsigned length = 1; length <= kJpegLongestCode; ++length, code *= 2) {
    const uint32_t limit = code + source.Counts[length - 1];
    if (limit > 1U << length) return false;
    table.CodeLimit[length] = limit;
    table.IndexBias[length] = code - index;
    for (; code < limit; ++code, ++index) {
      if (length <= JpegHuffmanTable::kLookupBits) {
        AddToLookup(table, code, length, source.Symbols[index]);
      }
    }
  }
  return true;
}

std::optional<uint8_t> JpegBitReader::TakeByte() {
  if (Data_.empty()) return std::nullopt;
  const uint8_t byte = Data_.front();
  if (byte != kJpegMarkerPrefix) {
    Data_ = Data_.subspan(1);
  } else if (Data_.size() >= 2 && Data_[1] == kStuffedZero) {
    Data_ = Data_.subspan(2);
  } else {
    // The marker is left in place, so each further call ends here too and padding never comes
    // before real data.
    return std::nullopt;
  }
  return byte;
}

void JpegBitReader::Refill() {
  for (; Count_ <= kWindowBits - kByteBits; Count_ += kByteBits) {
    if (const auto byte = TakeByte()) {
      // With 40 bits held, the byte is shifted by 16, right below them.
      Window_ |= uint64_t{*byte} << (kWindowBits - kByteBits - Count_);
    } else {
      Padding_ += kByteBits;
    }
  }
}

std::optional<uint8_t> JpegBitReader::ReadLongSymbol(const JpegHuffmanTable& table) {
  for (unsigned length = JpegHuffmanTable::kLookupBits + 1; length <= kJpegLongestCode; ++length) {
    const uint32_t code = Peek(length);
    // No lower bound is needed: a smaller code would have matched at a shorter length.
    if (code < table.CodeLimit[length]) {
      Skip(length);
      return table.Symbols[code - table.IndexBias[length]];
    }
  }
  return std::nullopt;
}

bool JpegBitReader::Restart() {
  ByteReader reader{Data_};
  const auto marker = ReadJpegMarker(reader);
  if (!marker || !IsJpegRestartMarker(*marker)) return false;
  *this = JpegBitReader{reader.Rest()};
  return true;
}

}  // namespace gfx
