#include "engine/variables/orders.h"

#include <algorithm>

#include "engine/legacy_order.h"
#include "engine/variables/roles.h"

namespace {

// Any set of option numbers, looked up at once however many options there are.
class NumberSet {
 public:
  [[nodiscard]] bool Allocate() { return Words_.Resize(kWords); }
  bool Contains(uint16_t number) const { return (Words_[number / kWordBits] & Bit(number)) != 0; }
  void Insert(uint16_t number) { Words_[number / kWordBits] |= Bit(number); }

 private:
  static constexpr size_t kWordBits = 64;
  static constexpr size_t kWords = (size_t{UINT16_MAX} + 1) / kWordBits;
  static uint64_t Bit(uint16_t number) { return uint64_t{1} << (number % kWordBits); }

  Vector<uint64_t> Words_;
};

void PlaceEntry(std::span<uint16_t> entries, size_t position, uint16_t number, uint16_t marker) {
  const auto target = entries.begin() + static_cast<ptrdiff_t>(position);
  const auto previous = std::ranges::find(entries, number);
  const bool isListed = previous != entries.end();

  if (number == marker) {
    *target = marker;
    std::rotate(target, target + 1, entries.end());
  } else if (*target != marker) {
    if (isListed) *previous = *target;
    *target = number;
  } else if (isListed) {
    std::rotate(previous, previous + 1, std::find(previous, entries.end(), marker));
  } else {
    *std::ranges::find(entries, marker) = number;
  }
}

}  // namespace

uint16_t DisabledMarkerOf(uint32_t order) {
  return order == kBootOrderVariable ? gDisabledOptionMarker : gDisabledDriverMarker;
}

std::span<BOOT_OPTION> OptionsOf(uint32_t order) {
  return order == kBootOrderVariable ? gBootOptions : gDriverOptions;
}

EFI_STATUS ApplyOrderChange(MutableByteSpan order, size_t offset, OrderEntry number,
                            uint16_t marker) {
  // Copied, because a legacy group may lie at an odd address.
  Vector<OrderEntry> entries;
  if (!entries.Resize(order.size() / kOrderEntryWidth)) return EFI_OUT_OF_RESOURCES;
  CopyBytes(AsMutableBytes(entries), order);

  const size_t position = offset / kOrderEntryWidth;
  if (position >= entries.size()) return EFI_INVALID_PARAMETER;
  if (entries[position] != number) PlaceEntry(entries, position, number, marker);
  CopyBytes(order, AsBytes(entries));
  return EFI_SUCCESS;
}

EFI_STATUS ApplyLegacyPriorityChange(MutableByteSpan order, size_t offset, uint16_t bbsIndex) {
  const BOOT_OPTION* option = FindCurrentLegacyGroup();
  const auto group = option ? ReadLegacyGroup(order, option->LegacyDevOrderOffset) : std::nullopt;
  if (!group) return EFI_NOT_FOUND;

  const size_t start = group->EntryOffset(0);
  if (offset < start) return EFI_INVALID_PARAMETER;
  return ApplyOrderChange(order.subspan(start, group->End() - start), offset - start, bbsIndex,
                          gDisabledOptionMarker);
}

void MarkDisabledOptions(MutableByteSpan order, std::span<BOOT_OPTION> options, uint16_t marker) {
  for (size_t offset = 0; const auto number = ReadAt<OrderEntry>(order, offset);
       offset += kOrderEntryWidth) {
    const BOOT_OPTION* option = FindOption(options, *number);
    if (option && !option->IsActive() && !option->IsHidden()) WriteAt(order, offset, marker);
  }
}

void MarkDisabledLegacyDevices(MutableByteSpan order) {
  for (size_t offset = 0; const auto group = ReadLegacyGroup(order, offset);
       offset = group->End()) {
    for (size_t position = 0; position < group->Count; ++position) {
      if (IsLegacyEntryDisabled(group->Entry(order, position))) {
        group->SetEntry(order, position, gDisabledOptionMarker);
      }
    }
  }
}

std::optional<ByteBuffer> CompleteOrder(ByteSpan wanted, std::span<BOOT_OPTION> options) {
  NumberSet known;
  NumberSet added;
  if (!known.Allocate() || !added.Allocate()) return std::nullopt;
  for (const BOOT_OPTION& option : options) known.Insert(option.Number);
  Vector<uint16_t> numbers;
  const auto add = [&](uint16_t number) {
    if (!known.Contains(number) || added.Contains(number)) return true;
    added.Insert(number);
    return numbers.Append(number);
  };
  for (ByteReader reader{wanted}; const auto number = reader.Read<uint16_t>();) {
    if (!add(*number)) return std::nullopt;
  }
  if (!std::ranges::all_of(options, add, &BOOT_OPTION::Number)) return std::nullopt;
  return ByteWriter{}.WriteBytes(AsBytes(numbers)).Finish();
}
