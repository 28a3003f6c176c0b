// Pool memory and its owners. Every allocation may fail, and then gives null.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>

// Boot-services data, aligned to 8 bytes.
[[nodiscard]] void* AllocateBootPool(size_t size);
[[nodiscard]] void* AllocateClearedPool(size_t size);

// Returns a block to the pool, whoever allocated it. Null is ignored.
void FreePoolBlock(const void* block);

template <typename T>
void FreePoolAndNull(T*& block) {
  FreePoolBlock(std::exchange(block, nullptr));
}

// Zeroes memory that held a secret, in a way that the compiler cannot drop.
void WipeMemory(void* memory, size_t size);

struct PoolDeleter {
  void operator()(const void* block) const { FreePoolBlock(block); }
};

// Owns plain data in the pool, such as a buffer that the firmware returned. Runs no destructor.
template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

// Lets a firmware call fill a PoolPtr through its `T**` or `void**` parameter:
//   gop->QueryMode(gop, mode, &size, OutPtr(info));
template <typename T>
class OutPtr {
 public:
  using Pointer = typename PoolPtr<T>::pointer;

  explicit OutPtr(PoolPtr<T>& owner) : Owner_(owner) {}
  OutPtr(const OutPtr&) = delete;
  OutPtr& operator=(const OutPtr&) = delete;
  ~OutPtr() { Owner_.reset(Raw_); }

  operator Pointer*() { return &Raw_; }
  operator void**()
    requires(!std::is_void_v<T>)
  {
    return reinterpret_cast<void**>(&Raw_);
  }

 private:
  PoolPtr<T>& Owner_;
  Pointer Raw_ = nullptr;
};

// Base of the classes that are made with `new`, which takes them from the pool and gives null,
// without running a constructor, when it is exhausted.
class PoolObject {
 public:
  static void* operator new(size_t size) noexcept { return AllocateBootPool(size); }
  static void operator delete(void* block) { FreePoolBlock(block); }
};

template <std::derived_from<PoolObject> T, typename... Arguments>
[[nodiscard]] std::unique_ptr<T> MakeUnique(Arguments&&... arguments) {
  return std::unique_ptr<T>{new T(std::forward<Arguments>(arguments)...)};
}
