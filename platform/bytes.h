// The one bounded reader for bytes from outside the driver, and its counterpart for writing.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "platform/text.h"
#include "platform/vector.h"

using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;

// A record that may be copied to and from bytes.
template <typename T>
concept PlainData = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;

// The bytes of one record.
template <PlainData T>
ByteSpan BytesOf(const T& value) {
  return {reinterpret_cast<const uint8_t*>(&value), sizeof(T)};
}

template <PlainData T>
MutableByteSpan MutableBytesOf(T& value) {
  return {reinterpret_cast<uint8_t*>(&value), sizeof(T)};
}

// The bytes of the items of a span, view, array or Vector.
template <typename Range>
ByteSpan AsBytes(const Range& items) {
  return {reinterpret_cast<const uint8_t*>(std::data(items)),
          std::size(items) * sizeof(*std::data(items))};
}

template <typename Range>
MutableByteSpan AsMutableBytes(Range&& items) {
  return {reinterpret_cast<uint8_t*>(std::data(items)),
          std::size(items) * sizeof(*std::data(items))};
}

// The bytes of a string and its terminator.
template <typename Char>
ByteSpan TerminatedBytes(const BasicString<Char>& text) {
  return AsBytes(std::span{text.c_str(), text.size() + 1});
}

inline std::string_view AsText(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// `size` bytes at `offset`, if all of them lie inside.
template <typename Byte>
std::optional<std::span<Byte>> Slice(std::span<Byte> bytes, size_t offset, size_t size) {
  if (offset > bytes.size() || size > bytes.size() - offset) return std::nullopt;
  return bytes.subspan(offset, size);
}

template <PlainData T>
std::optional<T> ReadAt(ByteSpan bytes, size_t offset) {
  const auto field = Slice(bytes, offset, sizeof(T));
  if (!field) return std::nullopt;
  T value;
  std::memcpy(&value, field->data(), sizeof(T));
  return value;
}

// Stores a record if all of it fits, and says whether it did.
template <PlainData T>
bool WriteAt(MutableByteSpan bytes, size_t offset, const T& value) {
  const auto field = Slice(bytes, offset, sizeof(T));
  if (field) std::memcpy(field->data(), &value, sizeof(T));
  return field.has_value();
}

// Copies as much as fits, and returns how much that was. The two may overlap.
size_t CopyBytes(MutableByteSpan to, ByteSpan from);
bool SameBytes(ByteSpan a, ByteSpan b);
bool AllZero(ByteSpan bytes);

// The byte that, added to these, makes them sum to zero.
uint8_t ChecksumFor(ByteSpan bytes);

// A number of any width. Reading takes the first 8 bytes; writing fills the rest with zeros.
uint64_t LoadLittleEndian(ByteSpan bytes);
void StoreLittleEndian(MutableByteSpan bytes, uint64_t value);

// Converts between the processor's and the network's byte order, in either direction.
template <std::unsigned_integral T>
constexpr T SwapBytes(T value) {
  return static_cast<T>(__builtin_bswap64(value) >> (64 - 8 * sizeof(T)));
}

constexpr size_t AlignUp(size_t value, size_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// Walks over untrusted bytes. A read that does not fit gives nothing and does not move.
class ByteReader {
 public:
  explicit ByteReader(ByteSpan bytes) : Bytes_(bytes) {}

  size_t Position() const { return Position_; }
  size_t Remaining() const { return Bytes_.size() - Position_; }
  bool AtEnd() const { return Remaining() == 0; }
  ByteSpan Rest() const { return Bytes_.subspan(Position_); }

  template <PlainData T>
  std::optional<T> Peek() const {
    return ReadAt<T>(Bytes_, Position_);
  }

  template <PlainData T>
  std::optional<T> Read() {
    const auto value = Peek<T>();
    if (value) Position_ += sizeof(T);
    return value;
  }

  template <std::unsigned_integral T>
  std::optional<T> ReadBigEndian() {
    const auto value = Read<T>();
    return value ? std::optional{SwapBytes(*value)} : std::nullopt;
  }

  std::optional<ByteSpan> ReadBytes(size_t size) {
    const auto bytes = Slice(Bytes_, Position_, size);
    if (bytes) Position_ += size;
    return bytes;
  }

  // A terminated UTF-16 string, copied because it may be misaligned. Null without a terminator
  // or without memory.
  WideString ReadWideString();

  // A terminated 8-bit string, without its terminator.
  std::optional<std::string_view> ReadAsciiString();

  [[nodiscard]] bool Skip(size_t size) { return ReadBytes(size).has_value(); }

  [[nodiscard]] bool Seek(size_t position) {
    if (position > Bytes_.size()) return false;
    Position_ = position;
    return true;
  }

 private:
  ByteSpan Bytes_;
  size_t Position_ = 0;
};

// Builds a record or a packet. A failed allocation is remembered, so only Finish needs a check.
class ByteWriter {
 public:
  size_t Size() const { return Buffer_.size(); }

  ByteWriter& WriteBytes(ByteSpan bytes) {
    Failed_ = Failed_ || !Buffer_.AppendAll(bytes);
    return *this;
  }

  template <PlainData T>
  ByteWriter& Write(const T& value) {
    return WriteBytes(BytesOf(value));
  }

  template <std::unsigned_integral T>
  ByteWriter& WriteBigEndian(T value) {
    return Write(SwapBytes(value));
  }

  // The text and its terminator.
  ByteWriter& WriteWideString(std::u16string_view text) {
    return WriteBytes(AsBytes(text)).Write(u'\0');
  }

  // Everything that was written, or nothing if memory ran out on the way.
  [[nodiscard]] std::optional<ByteBuffer> Finish() {
    if (Failed_) return std::nullopt;
    return std::move(Buffer_);
  }

 private:
  ByteBuffer Buffer_;
  bool Failed_ = false;
};
