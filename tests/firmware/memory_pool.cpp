#include "tests/firmware/memory_pool.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace firmware {
namespace {

constexpr uint8_t kUnwrittenByte = 0xAF;

}  // namespace

struct MemoryPool::Block {
  size_t Size;
  Kind From;
  void* Owner;
};

// The live blocks of every machine that this process has had.
class MemoryPool::Heap : public std::unordered_map<void*, Block> {
 public:
  static Heap& Get() {
    static auto* const heap = new Heap;
    return *heap;
  }
};

bool MemoryPool::Holds(ByteSpan bytes) const {
  return std::any_of(Heap::Get().begin(), Heap::Get().end(), [&](const auto& entry) {
    const auto& [address, block] = entry;
    const ByteSpan content{static_cast<const uint8_t*>(address), block.Size};
    return block.Owner == Identity_ &&
           AsText(content).find(AsText(bytes)) != std::string_view::npos;
  });
}

EFI_STATUS MemoryPool::AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** buffer) {
  if (!buffer || type == EfiConventionalMemory) return EFI_INVALID_PARAMETER;
  *buffer = Allocate(size, Kind::Pool);
  return *buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS MemoryPool::FreePool(void* buffer) {
  if (!buffer) return EFI_INVALID_PARAMETER;
  Free(buffer, Kind::Pool);
  return EFI_SUCCESS;
}

EFI_STATUS MemoryPool::AllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE /*memoryType*/,
                                     size_t pages, EFI_PHYSICAL_ADDRESS* memory) {
  if (!memory) return EFI_INVALID_PARAMETER;
  if (type == AllocateAddress) return EFI_NOT_FOUND;
  if (pages > Capacity / EFI_PAGE_SIZE) return EFI_OUT_OF_RESOURCES;
  void* block = Allocate(pages * EFI_PAGE_SIZE, Kind::Pages);
  if (!block) return EFI_OUT_OF_RESOURCES;
  *memory = reinterpret_cast<uintptr_t>(block);
  return EFI_SUCCESS;
}

EFI_STATUS MemoryPool::FreePages(EFI_PHYSICAL_ADDRESS memory, size_t /*pages*/) {
  Free(reinterpret_cast<void*>(memory), Kind::Pages);
  return EFI_SUCCESS;
}

void* MemoryPool::Allocate(size_t size, Kind kind) {
  if (Failures.NextFails() || size > Capacity || LiveBytes_ > Capacity - size) return nullptr;
  void* block = kind == Kind::Pages ? std::aligned_alloc(EFI_PAGE_SIZE, size) : std::malloc(size);
  if (!block) return nullptr;
  std::memset(block, kUnwrittenByte, size);
  Heap::Get()[block] = {size, kind, Identity_};
  ++LiveBlocks_;
  LiveBytes_ += size;
  PeakBytes_ = std::max(PeakBytes_, LiveBytes_);
  return block;
}

void MemoryPool::Free(void* address, Kind kind) {
  const auto entry = Heap::Get().extract(address);
  // Freed before the check, since AddressSanitizer says more about a bad address than we can.
  std::free(address);
  if (!entry || entry.mapped().From != kind) Fault("freed memory that was not allocated that way");
  if (entry.mapped().Owner != Identity_) return;
  --LiveBlocks_;
  LiveBytes_ -= entry.mapped().Size;
}

}  // namespace firmware
