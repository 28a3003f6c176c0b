// The mem* and str* functions that the compiler and the C libraries call.
#include <cstddef>
#include <cstdint>

namespace {

// Moving 16 bytes at a time beats the string instructions on short runs and under emulation.
using Chunk [[gnu::vector_size(16)]] = uint8_t;

Chunk Load(const uint8_t* from) {
  Chunk chunk;
  __builtin_memcpy_inline(&chunk, from, sizeof(Chunk));
  return chunk;
}

void Store(uint8_t* to, Chunk chunk) { __builtin_memcpy_inline(to, &chunk, sizeof(Chunk)); }

}  // namespace

extern "C" {

// Copies upward, which memmove relies on.
void* memcpy(void* destination, const void* source, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  const auto* from = static_cast<const uint8_t*>(source);
  size_t i = 0;
  for (; size - i >= sizeof(Chunk); i += sizeof(Chunk)) Store(to + i, Load(from + i));
  for (; i < size; ++i) to[i] = from[i];
  return destination;
}

void* memmove(void* destination, const void* source, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  const auto* from = static_cast<const uint8_t*>(source);
  if (reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from) >= size) {
    return memcpy(destination, source, size);
  }
  while (size >= sizeof(Chunk)) {
    size -= sizeof(Chunk);
    Store(to + size, Load(from + size));
  }
  while (size-- != 0) to[size] = from[size];
  return destination;
}

void* memset(void* destination, int value, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  const auto byte = static_cast<uint8_t>(value);
  size_t i = 0;
  for (; size - i >= sizeof(Chunk); i += sizeof(Chunk)) Store(to + i, Chunk{} + byte);
  for (; i < size; ++i) to[i] = byte;
  return destination;
}

int memcmp(const void* first, const void* second, size_t size) {
  const auto* a = static_cast<const uint8_t*>(first);
  const auto* b = static_cast<const uint8_t*>(second);
  for (size_t i = 0; i < size; ++i) {
    if (a[i] != b[i]) return a[i] - b[i];
  }
  return 0;
}

const void* memchr(const void* memory, int value, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(memory);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == static_cast<uint8_t>(value)) return bytes + i;
  }
  return nullptr;
}

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

int strncmp(const char* a, const char* b, size_t limit) {
  for (size_t i = 0; i < limit; ++i) {
    if (a[i] != b[i] || a[i] == 0) return static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]);
  }
  return 0;
}

int strcmp(const char* a, const char* b) { return strncmp(a, b, SIZE_MAX); }

const char* strstr(const char* text, const char* pattern) {
  const size_t length = strlen(pattern);
  for (; strncmp(text, pattern, length) != 0; ++text) {
    if (*text == 0) return nullptr;
  }
  return text;
}

}  // extern "C"
