// The boot, driver and legacy device orders in their cached form, in which a marker stands in the
// place of each disabled entry.
#pragma once

#include <span>

#include "engine/boot_options.h"
#include "platform/bytes.h"
#include "platform/uefi/base.h"

// Every order holds one 16-bit option number for each option, whatever width a form gives it.
using OrderEntry = uint16_t;
inline constexpr size_t kOrderEntryWidth = sizeof(OrderEntry);

// The entry at `position`; empty past the order's end.
inline std::optional<OrderEntry> OrderEntryAt(ByteSpan order, size_t position) {
  return ReadAt<OrderEntry>(order, position * kOrderEntryWidth);
}

// Of the boot order or the driver order, given by its variable index: the marker of a disabled
// entry, and the options that its entries number.
uint16_t DisabledMarkerOf(uint32_t order);
std::span<BOOT_OPTION> OptionsOf(uint32_t order);

// Puts `number` at the entry that lies `offset` bytes into `order`, a list of 16-bit numbers:
//  - the marker disables that entry, and those behind it close up;
//  - a number in the place of a marker becomes the last enabled entry;
//  - any other number swaps places with the entry.
EFI_STATUS ApplyOrderChange(MutableByteSpan order, size_t offset, OrderEntry number,
                            uint16_t marker);

// The same inside the group of gCurrentLegacyGroup. `offset` counts from the start of `order`.
EFI_STATUS ApplyLegacyPriorityChange(MutableByteSpan order, size_t offset, uint16_t bbsIndex);

// Turn a stored order into the cached form.
void MarkDisabledOptions(MutableByteSpan order, std::span<BOOT_OPTION> options, uint16_t marker);
void MarkDisabledLegacyDevices(MutableByteSpan order);

// One entry for each option: first those that `wanted` names, in its order, then the others.
std::optional<ByteBuffer> CompleteOrder(ByteSpan wanted, std::span<BOOT_OPTION> options);
