#include "platform/pool.h"

#include <cstring>

#include "platform/services.h"

void* AllocateBootPool(size_t size) {
  void* block = nullptr;
  return EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size, &block)) ? nullptr : block;
}

void* AllocateClearedPool(size_t size) {
  void* block = AllocateBootPool(size);
  if (block) std::memset(block, 0, size);
  return block;
}

void FreePoolBlock(const void* block) {
  if (block) gBS->FreePool(const_cast<void*>(block));
}

void WipeMemory(void* memory, size_t size) {
  if (size == 0) return;
  std::memset(memory, 0, size);
  asm volatile("" : : "r"(memory) : "memory");
}
