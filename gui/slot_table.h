// A small fixed table of registered objects. Walking it survives any change made meanwhile.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

template <typename T, size_t Size>
class SlotTable {
 public:
  // Takes the first free slot, unless the object has one. False when the table is full.
  bool Add(T& object) {
    if (Contains(object)) return true;
    const auto slot = std::ranges::find(Slots_, nullptr);
    if (slot == Slots_.end()) return false;
    *slot = &object;
    return true;
  }

  void Remove(T& object) { std::ranges::replace(Slots_, &object, nullptr); }
  bool Contains(const T& object) const { return std::ranges::count(Slots_, &object) != 0; }
  size_t Count() const { return Size - std::ranges::count(Slots_, nullptr); }

  template <typename Visitor>
  void ForEach(Visitor visit) const {
    for (T* object : Slots_) {
      if (object) visit(*object);
    }
  }

 private:
  std::array<T*, Size> Slots_{};
};
