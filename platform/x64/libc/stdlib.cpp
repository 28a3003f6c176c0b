// Memory, sorting and abort for the C libraries, and what the C++ headers expect of a runtime.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/bytes.h"
#include "platform/pool.h"

namespace {

// Precedes each block: the pool neither tells a block's size nor aligns as malloc has to.
struct alignas(16) BlockHeader {
  void* PoolBlock;
  size_t Size;
};

BlockHeader& HeaderOf(void* block) { return static_cast<BlockHeader*>(block)[-1]; }

}  // namespace

extern "C" {

void* malloc(size_t size) {
  constexpr size_t kOverhead = sizeof(BlockHeader) + alignof(BlockHeader);
  void* poolBlock = size <= SIZE_MAX - kOverhead ? AllocateBootPool(size + kOverhead) : nullptr;
  if (!poolBlock) return nullptr;
  auto* header = reinterpret_cast<BlockHeader*>(
      AlignUp(reinterpret_cast<uintptr_t>(poolBlock), alignof(BlockHeader)));
  *header = {poolBlock, size};
  return header + 1;
}

// No library calls this, but the optimiser makes it of a malloc that is followed by a memset.
void* calloc(size_t count, size_t size) {
  void* block = size == 0 || count <= SIZE_MAX / size ? malloc(count * size) : nullptr;
  return block ? std::memset(block, 0, count * size) : nullptr;
}

void free(void* block) {
  if (block) FreePoolBlock(HeaderOf(block).PoolBlock);
}

void* realloc(void* block, size_t size) {
  void* moved = malloc(size);
  if (moved && block) {
    std::memcpy(moved, block, std::min(size, HeaderOf(block).Size));
    free(block);
  }
  return moved;
}

// An insertion sort: the font library sorts a handful of table entries at most.
void qsort(void* items, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  auto* first = static_cast<uint8_t*>(items);
  for (size_t i = 1; i < count; ++i) {
    for (uint8_t* item = first + i * size; item != first && compare(item - size, item) > 0;
         item -= size) {
      std::swap_ranges(item - size, item, item);
    }
  }
}

// The firmware's exception handler reports where it happened.
void abort() { __builtin_trap(); }

void __cxa_pure_virtual() { abort(); }

}  // extern "C"

void std::__throw_out_of_range_fmt(const char*, ...) { abort(); }

// Every virtual destructor names it. Only a PoolObject is ever made with new, and it has its own.
void operator delete(void*) noexcept { abort(); }
