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
    if (Count_ * 4 >= Slots_.size() * 3 && !Grow()) return false;
    Slot& slot = Slots_[Probe(id)];
    if (slot.Used) return true;
    slot = {id.Owner, id.Id, true, value};
    ++Count_;
    return true;
  }

  std::optional<Value> Find(ScopedId id) const {
    if (Slots_.empty()) return std::nullopt;
    const Slot& slot = Slots_[Probe(id)];
    return slot.Used ? std::optional{slot.Content} : std::nullopt;
  }

 private:
  static constexpr size_t kFirstSize = 16;
  static constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
  static constexpr unsigned kWellMixedBits = 32;

  // The id's fields are laid out apart, so that a slot packs into fewer bytes: the tables can hold
  // thousands of ids, and a lookup should touch one cache line.
  struct Slot {
    const void* Owner = nullptr;
    uint32_t Id = 0;
    bool Used = false;
    Value Content{};

    bool Holds(ScopedId id) const { return Used && Owner == id.Owner && Id == id.Id; }
  };

  // The id's slot, or the free one that it would take. The size is a power of two.
  size_t Probe(ScopedId id) const {
    const uint64_t owner = reinterpret_cast<uintptr_t>(id.Owner) * kGoldenRatio;
    for (size_t index = ((owner + id.Id) * kGoldenRatio) >> kWellMixedBits;; ++index) {
      index &= Slots_.size() - 1;
      if (!Slots_[index].Used || Slots_[index].Holds(id)) return index;
    }
  }

  bool Grow() {
    Vector<Slot> slots;
    if (!slots.Resize(std::max(kFirstSize, Slots_.size() * 2))) return false;
    std::swap(slots, Slots_);
    for (const Slot& slot : slots) {
      if (slot.Used) Slots_[Probe({slot.Owner, slot.Id})] = slot;
    }
    return true;
  }

  Vector<Slot> Slots_;
  size_t Count_ = 0;
};
