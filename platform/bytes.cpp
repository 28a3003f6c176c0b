#include "platform/bytes.h"

#include <algorithm>

size_t CopyBytes(MutableByteSpan to, ByteSpan from) {
  const size_t size = std::min(to.size(), from.size());
  if (size != 0) std::memmove(to.data(), from.data(), size);
  return size;
}

bool SameBytes(ByteSpan a, ByteSpan b) { return AsText(a) == AsText(b); }

bool AllZero(ByteSpan bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == 0; });
}

uint64_t LoadLittleEndian(ByteSpan bytes) {
  uint64_t value = 0;
  CopyBytes(MutableBytesOf(value), bytes);
  return value;
}

void StoreLittleEndian(MutableByteSpan bytes, uint64_t value) {
  std::fill(bytes.begin(), bytes.end(), 0);
  CopyBytes(bytes, BytesOf(value));
}

WideString ByteReader::ReadWideString() {
  ByteReader scan{Rest()};
  std::optional<char16_t> unit;
  do {
    unit = scan.Read<char16_t>();
  } while (unit && *unit != 0);
  if (!unit) return {};

  auto text = WideString::Allocate(scan.Position() / sizeof(char16_t) - 1);
  if (!text) return {};
  CopyBytes(AsMutableBytes(text), Rest());
  Position_ += scan.Position();
  return text;
}

std::optional<std::string_view> ByteReader::ReadAsciiString() {
  const std::string_view rest = AsText(Rest());
  const size_t length = rest.find('\0');
  if (length == std::string_view::npos) return std::nullopt;
  Position_ += length + 1;
  return rest.substr(0, length);
}

uint8_t ChecksumFor(ByteSpan bytes) {
  uint8_t checksum = 0;
  for (const uint8_t byte : bytes) checksum -= byte;
  return checksum;
}
