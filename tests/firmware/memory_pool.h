// Pool and page allocation, with counts of what is live and failures on request.
#pragma once

#include "platform/uefi/system_table.h"
#include "tests/firmware/common.h"

namespace firmware {

// Blocks come from the host's heap, so the sanitizers watch their edges. They are not cleared.
// A block outlives its machine: a global of the driver may still own it at the next power-on.
class MemoryPool : Pinned {
 public:
  // Counts pool, pages, and the services that allocate inside real firmware (CreateEvent,
  // InstallProtocolInterface and the like).
  FailurePlan Failures;
  // The most bytes that may be live at once.
  size_t Capacity = size_t{512} << 20;

  size_t LiveBlocks() const { return LiveBlocks_; }
  size_t LiveBytes() const { return LiveBytes_; }
  size_t PeakBytes() const { return PeakBytes_; }

  // Whether a live block holds these bytes: for checking that a secret was wiped.
  bool Holds(ByteSpan bytes) const;

  // A block for the caller of a service to free; null if the allocation fails.
  template <typename T>
  T* Copy(ByteSpan bytes) {
    void* block = Allocate(bytes.size(), Kind::Pool);
    if (block && !bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    return static_cast<T*>(block);
  }

  // Hands a copy of `items` to the caller of a service.
  template <typename T>
  EFI_STATUS HandOver(const std::vector<T>& items, T** buffer, size_t* count) {
    if (!buffer || !count) return EFI_INVALID_PARAMETER;
    *buffer = Copy<T>(AsBytes(items));
    *count = *buffer ? items.size() : 0;
    return *buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  }

  EFI_STATUS AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** buffer);
  EFI_STATUS FreePool(void* buffer);
  // The host chooses the address, so a limit is ignored and a fixed address is refused.
  EFI_STATUS AllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, size_t pages,
                           EFI_PHYSICAL_ADDRESS* memory);
  EFI_STATUS FreePages(EFI_PHYSICAL_ADDRESS memory, size_t pages);

 private:
  enum class Kind { Pool, Pages };

  void* Allocate(size_t size, Kind kind);
  void Free(void* address, Kind kind);

  void* const Identity_ = NewToken();
  size_t LiveBlocks_ = 0;
  size_t LiveBytes_ = 0;
  size_t PeakBytes_ = 0;
};

}  // namespace firmware
