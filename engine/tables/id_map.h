// A hash table from the small ids of IFR, each within some owner, to what they name.
#pragma once

#include "platform/vector.h"

struct ScopedId {
  const void* Owner;
  uint32_t Id;

  friend bool operator==(const ScopedId&, const ScopedId&) = default;
};

template <typename Value>
class IdMap {
 public:
  // The first value added under an id stays. False without memory.
  [[nodiscard]] bool Add(ScopedId id, Value value) {
    if (Count_ * 2 >= Slots_.size() && !Grow()) return false;
    Slot& slot = Slots_[Probe(id)];
    if (slot.Content) return true;
    slot = {id, value};
    ++Count_;
    return true;
  }

  std::optional<Value> Find(ScopedId id) const {
    return Slots_.empty() ? std::nullopt : Slots_[Probe(id)].Content;
  }

 private:
  static constexpr size_t kFirstSize = 16;
  static constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
  static constexpr unsigned kWellMixedBits = 32;

  struct Slot {
    ScopedId Id;
    std::optional<Value> Content;
  };

  // The id's slot, or the free one that it would take. The size is a power of two.
  size_t Probe(ScopedId id) const {
    const uint64_t owner = reinterpret_cast<uintptr_t>(id.Owner) * kGoldenRatio;
    for (size_t index = ((owner + id.Id) * kGoldenRatio) >> kWellMixedBits;; ++index) {
      index &= Slots_.size() - 1;
      if (!Slots_[index].Content || Slots_[index].Id == id) return index;
    }
  }

  bool Grow() {
    Vector<Slot> slots;
    if (!slots.Resize(std::max(kFirstSize, Slots_.size() * 2))) return false;
    std::swap(slots, Slots_);
    for (const Slot& slot : slots) {
      if (slot.Content) Slots_[Probe(slot.Id)] = slot;
    }
    return true;
  }

  Vector<Slot> Slots_;
  size_t Count_ = 0;
};
