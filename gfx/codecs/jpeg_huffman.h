// JPEG entropy decoding (ITU-T T.81, annexes C and F): Huffman tables and the bits of a scan.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/bytes.h"

namespace gfx {

inline constexpr unsigned kJpegLongestCode = 16;

// A Huffman table as the file stores it.
struct JpegHuffmanSource {
  ByteSpan Counts;   // The number of codes of each length, 1 to 16.
  ByteSpan Symbols;  // One for each code, in code order.
};

struct JpegHuffmanTable {
  static constexpr unsigned kLookupBits = 9;

  struct Entry {
    uint8_t Length;  // 0: the code is longer than kLookupBits.
    uint8_t Symbol;
  };

  // Nearly every code is found here, by the next kLookupBits bits of the scan.
  std::array<Entry, size_t{1} << kLookupBits> Lookup;
  // For the longer ones, by length: the first code past that length's, and what turns a code into
  // its index in Symbols.
  std::array<uint32_t, kJpegLongestCode + 1> CodeLimit;
  std::array<uint32_t, kJpegLongestCode + 1> IndexBias;
  ByteSpan Symbols;
};

// False when the counts ask for more codes than their lengths allow.
bool BuildJpegHuffmanTable(const JpegHuffmanSource& source, JpegHuffmanTable& table);

// Reads a scan's bits. At a marker or at the end of the data it supplies zeros, which keeps checks
// out of the inner loop; Overran() tells afterwards whether any of them was used.
class JpegBitReader {
 public:
  explicit JpegBitReader(ByteSpan data) : Data_(data) {}

  // The next symbol; empty when no code matches within 16 bits. Leaves the bits of the symbol's
  // value ready for ReadValue.
  std::optional<uint8_t> ReadSymbol(const JpegHuffmanTable& table) {
    if (Count_ < 2 * kJpegLongestCode) Refill();
    const auto entry = table.Lookup[Peek(JpegHuffmanTable::kLookupBits)];
    if (entry.Length == 0) return ReadLongSymbol(table);
    Skip(entry.Length);
    return entry.Symbol;
  }

  // The signed value of `size` bits, at most 15, that follows a symbol.
  int32_t ReadValue(unsigned size) {
    if (size == 0) return 0;
    const auto value = static_cast<int32_t>(Peek(size));
    Skip(size);
    return value < 1 << (size - 1) ? value - (1 << size) + 1 : value;
  }

  bool Overran() const { return Count_ < Padding_; }

  // Drops the bits left of the interval and steps over the restart marker; false without one.
  bool Restart();

 private:
  static constexpr unsigned kWindowBits = 64;

  uint32_t Peek(unsigned bits) const {
    return static_cast<uint32_t>(Window_ >> (kWindowBits - bits));
  }
  void Skip(unsigned bits) {
    Window_ <<= bits;
    Count_ -= bits;
  }
  void Refill();
  std::optional<uint8_t> TakeByte();
  std::optional<uint8_t> ReadLongSymbol(const JpegHuffmanTable& table);

  ByteSpan Data_;
  uint64_t Window_ = 0;   // The next bits, the first one topmost.
  unsigned Count_ = 0;    // Bits in the window.
  unsigned Padding_ = 0;  // Zero bits supplied past the data.
};

}  // namespace gfx
