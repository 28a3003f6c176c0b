// The layout of LegacyDevOrder: for each kind of legacy device, a group that lists BBS indices.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/base.h"
#include "platform/vector.h"

inline constexpr char16_t kLegacyDevOrderName[] = u"LegacyDevOrder";
inline constexpr EFI_GUID kLegacyDevOrderGuid = {
    0xA56074DB, 0x65FE, 0x45F7, {0xBD, 0x21, 0x2D, 0x2B, 0xDD, 0x8E, 0x96, 0x52}};

// As stored, an entry's low byte is its BBS index, and its high byte is set when it is disabled.
inline constexpr uint16_t kLegacyEntryIndexMask = 0x00FF;
inline constexpr uint16_t kLegacyEntryDisabled = 0xFF00;

// Also true for the marker that stands for such an entry in the cache.
constexpr bool IsLegacyEntryDisabled(uint16_t entry) { return entry > kLegacyEntryIndexMask; }

struct [[gnu::packed]] LEGACY_GROUP_HEADER {
  uint32_t DeviceType;
  uint16_t Length;  // Of this field and the entries after it.
};
static_assert(sizeof(LEGACY_GROUP_HEADER) == 6);

// Where one group lies. All its entries are inside the data that it was read from.
struct LegacyGroup {
  uint32_t DeviceType = 0;
  size_t Offset = 0;  // Of the group's header.
  size_t Size = 0;    // With the header.
  size_t Count = 0;

  size_t End() const { return Offset + Size; }
  size_t EntryOffset(size_t position) const {
    return Offset + sizeof(LEGACY_GROUP_HEADER) + position * sizeof(uint16_t);
  }
  ByteSpan Bytes(ByteSpan order) const { return order.subspan(Offset, Size); }
  uint16_t Entry(ByteSpan order, size_t position) const;
  void SetEntry(MutableByteSpan order, size_t position, uint16_t entry) const;
};

// The group at `offset`; none at the end of the data, or when the group does not fit into it.
std::optional<LegacyGroup> ReadLegacyGroup(ByteSpan order, size_t offset);

// The groups of `defaults`, laid out in the order of the stored LegacyDevOrder. Empty when there is
// no legacy BIOS, or when the defaults do not describe the devices that are present.
ByteBuffer MergeDefaultLegacyOrder(ByteSpan defaults);
