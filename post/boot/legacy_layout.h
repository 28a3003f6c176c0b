// A LegacyDevOrder that is being put together, group by group, in the order of BootOrder.
#pragma once

#include "engine/boot_options.h"
#include "engine/legacy_order.h"

// The options learn where their groups went only with Commit, so that a layout that is given up
// leaves them as they were.
class LegacyLayout {
 public:
  // Copies a group of `source` to the end, and tells where it now lies. Nothing without memory.
  std::optional<LegacyGroup> Add(BOOT_OPTION& option, LegacyGroup group, ByteSpan source) {
    const ByteSpan bytes = group.Bytes(source);
    group.Offset = Order_.size();
    if (!Order_.AppendAll(bytes) || !Places_.Append({&option, group.Offset})) return std::nullopt;
    return group;
  }

  MutableByteSpan Order() { return Order_; }
  size_t GroupCount() const { return Places_.size(); }

  ByteBuffer Commit() {
    for (const auto& [option, offset] : Places_) option->LegacyDevOrderOffset = offset;
    return std::move(Order_);
  }

 private:
  struct Place {
    BOOT_OPTION* Option;
    size_t Offset;
  };

  ByteBuffer Order_;
  Vector<Place> Places_;
};
