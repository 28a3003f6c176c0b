#include "tests/firmware/common.h"

#include <cstdio>
#include <cstdlib>

namespace firmware {
namespace {

constexpr char16_t kCaseDistance = u'a' - u'A';

bool IsCapital(int character) {
  return (character >= u'A' && character <= u'Z') ||
         (character >= u'À' && character <= u'Þ' && character != u'×');
}

}  // namespace

Bytes TerminatedBytes(std::u16string_view text) {
  Bytes bytes = ToBytes(AsBytes(text));
  bytes.resize(bytes.size() + sizeof(char16_t));
  return bytes;
}

std::u16string ReadText(ByteReader& reader) {
  std::u16string text;
  while (const char16_t character = reader.Read<char16_t>().value_or(0)) text += character;
  return text;
}

std::string ToUtf8(std::u16string_view text) {
  std::string result;
  const auto put = [&](int byte) { result += static_cast<char>(byte); };
  for (const char16_t character : text) {
    if (character < 0x80) {
      put(character);
      continue;
    }
    if (character < 0x800) {
      put(0xC0 | character >> 6);
    } else {
      put(0xE0 | character >> 12);
      put(0x80 | (character >> 6 & 0x3F));
    }
    put(0x80 | (character & 0x3F));
  }
  return result;
}

char16_t UpperCaseOf(char16_t character) {
  return IsCapital(character - kCaseDistance) ? static_cast<char16_t>(character - kCaseDistance)
                                              : character;
}

char16_t LowerCaseOf(char16_t character) {
  return IsCapital(character) ? static_cast<char16_t>(character + kCaseDistance) : character;
}

uint32_t Crc32(ByteSpan bytes) {
  constexpr uint32_t kPolynomial = 0xEDB88320;
  uint32_t crc = UINT32_MAX;
  for (const uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1) * kPolynomial;
  }
  return ~crc;
}

EFI_STATUS CopyOut(ByteSpan data, size_t* size, void* buffer) {
  if (!size) return EFI_INVALID_PARAMETER;
  if (std::exchange(*size, data.size()) < data.size()) return EFI_BUFFER_TOO_SMALL;
  if (data.empty()) return EFI_SUCCESS;
  if (!buffer) return EFI_INVALID_PARAMETER;
  std::memcpy(buffer, data.data(), data.size());
  return EFI_SUCCESS;
}

void* NewToken() {
  // Not a canonical address, so code that looks behind a token crashes at once.
  static uintptr_t last = uintptr_t{0x70C} << 52;
  last += alignof(void*);
  return reinterpret_cast<void*>(last);
}

void Fault(std::string_view what) {
  std::fprintf(stderr, "firmware fault: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace firmware
