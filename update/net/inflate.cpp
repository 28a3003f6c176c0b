#include "update/net/inflate.h"

#include <algorithm>
#include <array>

namespace net {
namespace {

using enum InflateStatus;

constexpr unsigned kMaxCodeLength = 15;
constexpr size_t kMaxLiteralCodes = 286;
constexpr size_t kMaxDistanceCodes = 30;
constexpr size_t kFixedLiteralCodes = 288;
constexpr unsigned kEndOfBlock = 256;
constexpr unsigned kFirstLengthSymbol = 257;

// A symbol that stands for a base value plus the number in its extra bits.
struct Range {
  uint16_t Base;
  uint8_t ExtraBits;
};

// Each range starts where the last one ends; every `perWidth` ranges take one more extra bit.
template <size_t Count>
constexpr std::array<Range, Count> MakeRanges(uint16_t base, size_t perWidth) {
  std::array<Range, Count> ranges{};
  for (size_t i = 0; i < Count; ++i) {
    ranges[i] = {base, static_cast<uint8_t>(std::max<size_t>(i / perWidth, 1) - 1)};
    base += 1 << ranges[i].ExtraBits;
  }
  return ranges;
}

constexpr auto kDistances = MakeRanges<kMaxDistanceCodes>(1, 2);
constexpr auto kLengths = [] {
  auto lengths = MakeRanges<kMaxLiteralCodes - kFirstLengthSymbol>(3, 4);
  lengths.back() = {258, 0};
  return lengths;
}();

// In the header of a dynamic block: symbol 16 repeats the last length, 17 and 18 repeat a zero.
constexpr unsigned kRepeatLast = 16;
constexpr Range kRepeats[] = {{3, 2}, {3, 3}, {11, 7}};
constexpr uint8_t kCodeLengthOrder[] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                        11, 4,  12, 3, 13, 2, 14, 1, 15};

// Hands out bits, least significant first. Past the end it gives zeros and remembers that it did,
// so that the decoder need only ask once for each symbol.
class BitReader {
 public:
  explicit BitReader(ByteSpan input) : Input_(input) {}

  bool Overrun() const { return Position_ > Input_.size() * 8; }
  size_t Consumed() const { return std::min(AlignUp(Position_, 8) / 8, Input_.size()); }

  // The next 57 bits at least.
  uint64_t Peek() const {
    const size_t offset = std::min(Position_ / 8, Input_.size());
    const auto word = ReadAt<uint64_t>(Input_, offset);
    return (word ? *word : LoadLittleEndian(Input_.subspan(offset))) >> Position_ % 8;
  }

  void Drop(size_t bits) { Position_ += bits; }

  unsigned Take(unsigned bits) {
    const auto value = static_cast<unsigned>(Peek() & ((1U << bits) - 1));
    Drop(bits);
    return value;
  }

  unsigned Take(Range range) { return range.Base + Take(range.ExtraBits); }

  // Whole bytes from the next byte boundary on.
  std::optional<ByteSpan> TakeBytes(size_t count) {
    const size_t offset = AlignUp(Position_, 8) / 8;
    Position_ = (offset + count) * 8;
    return Slice(Input_, offset, count);
  }

 private:
  ByteSpan Input_;
  size_t Position_ = 0;
};

// A canonical Huffman code. Short codes are looked up in one step, the rare long ones bit by bit.
class HuffmanCode {
 public:
  static constexpr unsigned kNoSymbol = UINT16_MAX;

  // `lengths` has the code length of each symbol, or 0 for one that is not used.
  constexpr explicit HuffmanCode(ByteSpan lengths) {
    for (const uint8_t length : lengths) ++Counts_[length];
    Counts_[0] = 0;

    std::array<uint16_t, kMaxCodeLength + 2> nextSlot{};
    std::array<unsigned, kMaxCodeLength + 2> nextCode{};
    for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
      Unassigned_ = Unassigned_ * 2 - Counts_[length];
      if (Unassigned_ < 0) return;
      nextSlot[length + 1] = nextSlot[length] + Counts_[length];
      nextCode[length + 1] = (nextCode[length] + Counts_[length]) * 2;
    }
    Used_ = nextSlot.back();

    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
      const uint8_t length = lengths[symbol];
      if (length == 0) continue;
      Symbols_[nextSlot[length]++] = static_cast<uint16_t>(symbol);
      AddToTable(nextCode[length]++, {static_cast<uint16_t>(symbol), length});
    }
  }

  bool IsComplete() const { return Unassigned_ == 0; }

  // A block that uses one symbol, or none, cannot have a complete code.
  bool IsUsable() const { return IsComplete() || (Unassigned_ > 0 && Used_ == Counts_[1]); }

  unsigned Decode(BitReader& reader) const {
    const uint64_t bits = reader.Peek();
    Entry entry = Table_[bits % Table_.size()];
    if (entry.Length == 0) entry = Search(bits);
    reader.Drop(entry.Length);
    return entry.Symbol;
  }

 private:
  static constexpr unsigned kTableBits = 10;

  struct Entry {
    uint16_t Symbol;
    uint8_t Length;
  };

  // A code arrives with its highest bit first, so the table is indexed by its mirror image.
  constexpr void AddToTable(unsigned code, Entry entry) {
    if (entry.Length > kTableBits) return;
    const size_t mirrored = __builtin_bitreverse32(code) >> (32 - entry.Length);
    for (size_t i = mirrored; i < Table_.size(); i += size_t{1} << entry.Length) Table_[i] = entry;
  }

  Entry Search(uint64_t bits) const {
    unsigned rank = 0;  // Of the bits so far among the codes of their length.
    size_t slot = 0;
    for (uint8_t length = 1; length <= kMaxCodeLength; ++length, bits >>= 1) {
      rank = rank * 2 + (bits & 1);
      if (rank < Counts_[length]) return {Symbols_[slot + rank], length};
      rank -= Counts_[length];
      slot += Counts_[length];
    }
    return {kNoSymbol, kMaxCodeLength};
  }

  std::array<Entry, 1 << kTableBits> Table_{};
  std::array<uint16_t, kMaxCodeLength + 1> Counts_{};
  std::array<uint16_t, kFixedLiteralCodes> Symbols_{};  // In the order of their codes.
  int Unassigned_ = 1;                                  // Negative when over-subscribed.
  unsigned Used_ = 0;
};

constexpr HuffmanCode kFixedLiterals = [] {
  std::array<uint8_t, kFixedLiteralCodes> lengths{};
  lengths.fill(8);
  std::fill(&lengths[144], &lengths[256], 9);
  std::fill(&lengths[256], &lengths[280], 7);
  return HuffmanCode{lengths};
}();

constexpr HuffmanCode kFixedDistances = [] {
  std::array<uint8_t, kMaxDistanceCodes> lengths{};
  lengths.fill(5);
  return HuffmanCode{lengths};
}();

class Inflater {
 public:
  Inflater(MutableByteSpan output, ByteSpan input)
      : Reader_(input), Output_(output.data()), Capacity_(Output_ ? output.size() : SIZE_MAX) {}

  InflateResult Run() {
    InflateStatus status = Done;
    for (bool last = false; !last && status == Done;) {
      last = Reader_.Take(1) != 0;
      status = DecodeBlock();
      if (Reader_.Overrun()) status = InputEnded;
    }
    return {status, Produced_, Reader_.Consumed()};
  }

 private:
  InflateStatus DecodeBlock() {
    enum BlockType { Stored, Fixed, Dynamic };
    switch (Reader_.Take(2)) {
      case Stored:
        return CopyStoredBlock();
      case Fixed:
        return DecodeSymbols(kFixedLiterals, kFixedDistances);
      case Dynamic:
        return DecodeDynamicBlock();
      default:
        return BadBlockType;
    }
  }

  InflateStatus CopyStoredBlock() {
    Reader_.TakeBytes(0);
    const unsigned size = Reader_.Take(16);
    if ((size ^ Reader_.Take(16)) != UINT16_MAX) return BadStoredLength;
    const auto bytes = Reader_.TakeBytes(size);
    if (!bytes) return InputEnded;
    if (size > Capacity_ - Produced_) return OutputFull;
    if (Output_) CopyBytes({Output_ + Produced_, size}, *bytes);
    Produced_ += size;
    return Done;
  }

  InflateStatus DecodeDynamicBlock() {
    const size_t literalCount = Reader_.Take({kFirstLengthSymbol, 5});
    const size_t distanceCount = Reader_.Take({1, 5});
    const size_t headerCount = Reader_.Take({4, 4});
    if (literalCount > kMaxLiteralCodes || distanceCount > kMaxDistanceCodes) return TooManyCodes;

    std::array<uint8_t, kMaxLiteralCodes + kMaxDistanceCodes> storage{};
    const MutableByteSpan lengths = std::span{storage}.first(literalCount + distanceCount);
    const InflateStatus status = ReadCodeLengths(headerCount, lengths);
    if (status != Done) return status;

    const HuffmanCode literals{lengths.first(literalCount)};
    if (!literals.IsUsable()) return BadLiteralCode;
    const HuffmanCode distances{lengths.last(distanceCount)};
    return distances.IsUsable() ? DecodeSymbols(literals, distances) : BadDistanceCode;
  }

  // The code lengths are themselves Huffman-coded.
  InflateStatus ReadCodeLengths(size_t headerCount, MutableByteSpan lengths) {
    std::array<uint8_t, std::size(kCodeLengthOrder)> header{};
    for (size_t i = 0; i < headerCount; ++i) header[kCodeLengthOrder[i]] = Reader_.Take(3);
    const HuffmanCode code{header};
    if (!code.IsComplete()) return BadCodeLengthCode;

    for (size_t filled = 0; filled < lengths.size();) {
      const unsigned symbol = code.Decode(Reader_);
      if (symbol < kRepeatLast) {
        lengths[filled++] = symbol;
        continue;
      }
      if (symbol == kRepeatLast && filled == 0) return RepeatWithoutLength;
      const size_t count = Reader_.Take(kRepeats[symbol - kRepeatLast]);
      if (count > lengths.size() - filled) return RepeatTooLong;
      std::fill_n(&lengths[filled], count, symbol == kRepeatLast ? lengths[filled - 1] : 0);
      filled += count;
    }
    return Done;
  }

  InflateStatus DecodeSymbols(const HuffmanCode& literals, const HuffmanCode& distances) {
    // A store through Output_ might change any member; a local copy can stay in registers.
    Inflater state = *this;
    std::optional<InflateStatus> end;
    while (!end) end = state.DecodeSymbol(literals, distances);
    *this = state;
    return *end;
  }

  // Gives a status when the block ends, well or badly.
  std::optional<InflateStatus> DecodeSymbol(const HuffmanCode& literals,
                                            const HuffmanCode& distances) {
    const unsigned symbol = literals.Decode(Reader_);
    if (Reader_.Overrun()) return InputEnded;
    if (symbol < kEndOfBlock) {
      if (Produced_ == Capacity_) return OutputFull;
      if (Output_) Output_[Produced_] = symbol;
      ++Produced_;
      return std::nullopt;
    }
    if (symbol == kEndOfBlock) return Done;
    if (symbol >= kMaxLiteralCodes) return BadSymbol;

    const size_t length = Reader_.Take(kLengths[symbol - kFirstLengthSymbol]);
    const unsigned distanceSymbol = distances.Decode(Reader_);
    if (distanceSymbol >= kMaxDistanceCodes) return BadSymbol;
    const size_t distance = Reader_.Take(kDistances[distanceSymbol]);
    if (distance > Produced_) return DistanceTooFar;
    if (length > Capacity_ - Produced_) return OutputFull;
    if (Output_) CopyMatch(distance, length);
    Produced_ += length;
    return std::nullopt;
  }

  // A match may overlap what it produces, so it is copied upward: by words where that is safe.
  void CopyMatch(size_t distance, size_t length) {
    constexpr size_t kWord = sizeof(uint64_t);
    uint8_t* to = Output_ + Produced_;
    const uint8_t* from = to - distance;
    if (distance >= kWord && AlignUp(length, kWord) <= Capacity_ - Produced_) {
      for (size_t i = 0; i < length; i += kWord) std::memcpy(to + i, from + i, kWord);
    } else {
      for (size_t i = 0; i < length; ++i) to[i] = from[i];
    }
  }

  BitReader Reader_;
  uint8_t* Output_;
  size_t Capacity_;
  size_t Produced_ = 0;
};

}  // namespace

InflateResult puff(MutableByteSpan output, ByteSpan input) { return Inflater{output, input}.Run(); }

}  // namespace net
