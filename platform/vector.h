// A growable array in pool memory that reports a failed allocation instead of throwing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/pool.h"

// Reading follows the standard containers, so that a Vector is a range and converts to a span.
// An operation that returns false has run out of memory and left the contents as they were.
template <typename T>
class Vector {
 public:
  constexpr Vector() = default;
  Vector(Vector&& other) noexcept { Swap(other); }
  Vector& operator=(Vector&& other) noexcept {
    Vector{std::move(other)}.Swap(*this);
    return *this;
  }
  ~Vector() {
    Truncate(0);
    FreePoolBlock(Items_);
  }

  // Takes over `count` items in a pool block, such as an array that the firmware returned.
  static Vector Adopt(T* items, size_t count) {
    Vector adopted;
    adopted.Items_ = items;
    adopted.Size_ = adopted.Capacity_ = items ? count : 0;
    return adopted;
  }

  // Gives up the pool block, for a caller outside the driver to free.
  [[nodiscard]] T* Release() {
    Size_ = Capacity_ = 0;
    return std::exchange(Items_, nullptr);
  }

  size_t size() const { return Size_; }
  bool empty() const { return Size_ == 0; }
  T* data() { return Items_; }
  const T* data() const { return Items_; }
  T* begin() { return Items_; }
  const T* begin() const { return Items_; }
  T* end() { return Items_ + Size_; }
  const T* end() const { return Items_ + Size_; }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  T& back() { return (*this)[Size_ - 1]; }
  const T& back() const { return (*this)[Size_ - 1]; }
  T& operator[](size_t index) { return std::span{Items_, Size_}[index]; }
  const T& operator[](size_t index) const { return std::span{Items_, Size_}[index]; }

  template <typename Value>
  std::optional<size_t> IndexOf(const Value& value) const {
    const T* found = std::find(begin(), end(), value);
    return found == end() ? std::nullopt : std::optional<size_t>{found - begin()};
  }

  template <typename Value>
  bool Contains(const Value& value) const {
    return IndexOf(value).has_value();
  }

  [[nodiscard]] bool Reserve(size_t capacity) {
    static_assert(alignof(T) <= sizeof(uint64_t), "the pool aligns to 8 bytes only");
    if (capacity <= Capacity_) return true;
    if (capacity > SIZE_MAX / sizeof(T)) return false;
    auto* items = static_cast<T*>(AllocateBootPool(capacity * sizeof(T)));
    if (!items) return false;
    std::uninitialized_move(begin(), end(), items);
    std::destroy(begin(), end());
    FreePoolBlock(std::exchange(Items_, items));
    Capacity_ = capacity;
    return true;
  }

  // New items are value-initialised: zero for plain data.
  [[nodiscard]] bool Resize(size_t size) {
    Truncate(size);
    if (!MakeRoom(size - Size_)) return false;
    std::uninitialized_value_construct(end(), Items_ + size);
    Size_ = size;
    return true;
  }

  [[nodiscard]] bool Append(T item) {
    if (!MakeRoom(1)) return false;
    ::new (static_cast<void*>(Items_ + Size_++)) T(std::move(item));
    return true;
  }

  // `items` must not lie in this array.
  [[nodiscard]] bool AppendAll(std::span<const T> items) {
    if (!MakeRoom(items.size())) return false;
    std::uninitialized_copy(items.begin(), items.end(), end());
    Size_ += items.size();
    return true;
  }

  [[nodiscard]] bool Assign(std::span<const T> items) {
    Vector copy;
    if (!copy.AppendAll(items)) return false;
    Swap(copy);
    return true;
  }

  [[nodiscard]] bool Insert(size_t index, T item) {
    if (!Append(std::move(item))) return false;
    std::rotate(begin() + index, end() - 1, end());
    return true;
  }

  // Removes the item at `index` and returns it.
  T RemoveAt(size_t index) {
    T item = std::move((*this)[index]);
    std::move(begin() + index + 1, end(), begin() + index);
    Truncate(Size_ - 1);
    return item;
  }

  T RemoveLast() { return RemoveAt(Size_ - 1); }

  template <typename Predicate>
  void RemoveIf(Predicate predicate) {
    Truncate(std::remove_if(begin(), end(), predicate) - begin());
  }

  // Removes the first item that equals `value`, and says whether there was one.
  template <typename Value>
  bool Remove(const Value& value) {
    const auto index = IndexOf(value);
    if (index) RemoveAt(*index);
    return index.has_value();
  }

  // Drops the items from `size` on, and keeps the memory.
  void Truncate(size_t size) {
    if constexpr (std::is_trivially_destructible_v<T>) {
      Size_ = std::min(Size_, size);
    } else {
      while (Size_ > size) std::destroy_at(Items_ + --Size_);
    }
  }

  // Drops every item, and frees the memory.
  void Clear() { Vector{}.Swap(*this); }

 private:
  void Swap(Vector& other) {
    std::swap(Items_, other.Items_);
    std::swap(Size_, other.Size_);
    std::swap(Capacity_, other.Capacity_);
  }

  // Doubles the capacity when it grows, which keeps a run of appends linear.
  bool MakeRoom(size_t extra) {
    if (extra <= Capacity_ - Size_) return true;
    return extra <= SIZE_MAX - Size_ && Reserve(std::max(Size_ + extra, Capacity_ * 2));
  }

  T* Items_ = nullptr;
  size_t Size_ = 0;
  size_t Capacity_ = 0;
};

using ByteBuffer = Vector<uint8_t>;
