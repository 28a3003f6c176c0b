#include "tests/firmware/memory_pool.h"

#include <malloc.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define FIRMWARE_ADDRESS_SANITIZER 1
#endif
#endif

namespace firmware {
namespace {

constexpr uint8_t kUnwrittenByte = 0xAF;
// Mixed into the seal of a live block, so that stray bytes in front of an address pass for none.
constexpr uintptr_t kSealKey = 0x5EA1'B10C'4F00'D7E5;

// What the pool keeps in front of each block. The live blocks of every machine that this process
// has had form one ring, which Holds walks and LeakSanitizer follows. A block is linked and
// unlinked beside its neighbours' headers, so the bookkeeping stays in the cache however many
// blocks are live.
struct Header {
  Header* Prev;
  Header* Next;
  // The rest lies next to the block, and AddressSanitizer guards it, so that code that writes in
  // front of its block is caught in the act. The pool opens it only while it reads or writes it.
  uintptr_t Seal;  // the block's address and kSealKey; cleared when it is freed
  size_t Size;
  void* Owner;
  bool Pages;
};
static_assert(sizeof(Header) % alignof(std::max_align_t) == 0);
constexpr size_t kGuarded = sizeof(Header) - offsetof(Header, Seal);

// Pages begin a page into what the host gives, so that they stay aligned; the header ends that
// page.
size_t FrontOf(bool pages) { return pages ? EFI_PAGE_SIZE : sizeof(Header); }

Header* HeaderOf(void* block) {
  return reinterpret_cast<Header*>(static_cast<uint8_t*>(block) - sizeof(Header));
}

uintptr_t SealOf(const void* block) { return reinterpret_cast<uintptr_t>(block) ^ kSealKey; }

void Open(Header* header) { ASAN_UNPOISON_MEMORY_REGION(&header->Seal, kGuarded); }
void Close(Header* header) { ASAN_POISON_MEMORY_REGION(&header->Seal, kGuarded); }

Header& Ring() {
  static Header ring;
  [[maybe_unused]] static const bool kStarted = [] {
    // The host keeps what is freed, as firmware keeps its pool: handing it back to the system at
    // each free would make the next blocks fault their pages in anew.
    mallopt(M_TRIM_THRESHOLD, INT32_MAX);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ring.Prev = ring.Next = &ring;
    return true;
  }();
  return ring;
}

void Link(Header* header) {
  Header* const ring = &Ring();
  header->Prev = ring;
  header->Next = ring->Next;
  ring->Next->Prev = header;
  ring->Next = header;
}

void Unlink(const Header& header) {
  header.Prev->Next = header.Next;
  header.Next->Prev = header.Prev;
}

// Whether `block` is live, and was allocated as pages or as pool.
bool IsLive(void* block, bool pages) {
#ifdef FIRMWARE_ADDRESS_SANITIZER
  // Only the start of a live allocation of the host is read; any other address is for
  // AddressSanitizer to describe.
  if (!__sanitizer_get_ownership(static_cast<uint8_t*>(block) - FrontOf(pages))) return false;
#endif
  Header* const header = HeaderOf(block);
  Open(header);
  const bool live = header->Seal == SealOf(block) && header->Pages == pages;
  Close(header);
  return live;
}

}  // namespace

bool MemoryPool::Holds(ByteSpan bytes) const {
  const Header* const ring = &Ring();
  for (Header* header = ring->Next; header != ring; header = header->Next) {
    Open(header);
    const Header entry = *header;
    Close(header);
    const ByteSpan content{reinterpret_cast<const uint8_t*>(header + 1), entry.Size};
    if (entry.Owner == Identity_ && AsText(content).find(AsText(bytes)) != std::string_view::npos) {
      return true;
    }
  }
  return false;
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
  const bool pages = kind == Kind::Pages;
  const size_t front = FrontOf(pages);
  auto* const start = static_cast<uint8_t*>(pages ? std::aligned_alloc(EFI_PAGE_SIZE, front + size)
                                                  : std::malloc(front + size));
  if (!start) return nullptr;
  uint8_t* const block = start + front;
  ASAN_POISON_MEMORY_REGION(start, front - sizeof(Header));  // the rest of the first page
  std::memset(block, kUnwrittenByte, size);
  Header* const header = HeaderOf(block);
  Open(header);
  *header = {nullptr, nullptr, SealOf(block), size, Identity_, pages};
  Close(header);
  Link(header);
  ++LiveBlocks_;
  LiveBytes_ += size;
  PeakBytes_ = std::max(PeakBytes_, LiveBytes_);
  return block;
}

void MemoryPool::Free(void* address, Kind kind) {
  const bool pages = kind == Kind::Pages;
  if (!IsLive(address, pages)) {
#ifdef FIRMWARE_ADDRESS_SANITIZER
    // AddressSanitizer says more about a bad address than we can, and tells a block's history.
    void* const start = static_cast<uint8_t*>(address) - FrontOf(pages);
    if (!__sanitizer_get_ownership(start)) std::free(start);
#endif
    Fault("freed memory that was not allocated that way");
  }
  Header* const header = HeaderOf(address);
  Open(header);
  const Header entry = *header;
  header->Seal = 0;
  Unlink(entry);
  std::free(static_cast<uint8_t*>(address) - FrontOf(pages));
  if (entry.Owner != Identity_) return;
  --LiveBlocks_;
  LiveBytes_ -= entry.Size;
}

}  // namespace firmware
