// The board's flash chip: a raw disk with a directory in its first block and two image slots.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/storage.h"

namespace board {

inline constexpr uint64_t kFlashSignature = 0x5049'4843'5259'4F46;  // "FOYRCHIP"
inline constexpr uint32_t kFlashSlotCount = 2;
inline constexpr uint64_t kFirstSlotOffset = 1 << 20;
inline constexpr uint64_t kFlashSlotSize = 8 << 20;
inline constexpr size_t kSectorSize = 4096;

// It lies within one block, so that writing it switches from one image to the other at a stroke.
struct [[gnu::packed]] FLASH_DIRECTORY {
  struct [[gnu::packed]] Slot {
    uint32_t Size;
    uint32_t Crc32;
  };

  uint64_t Signature;
  uint32_t ActiveSlot;
  Slot Slots[kFlashSlotCount];
};
static_assert(sizeof(FLASH_DIRECTORY) == 28);

class FlashChip {
 public:
  // Looks through the connected disks.
  static std::optional<FlashChip> Find();

  uint32_t ActiveSlot() const { return Directory_.ActiveSlot; }
  uint32_t OtherSlot() const { return kFlashSlotCount - 1 - ActiveSlot(); }

  // The firmware volume in a slot; empty when the slot is erased or damaged.
  ByteBuffer ReadSlot(uint32_t slot) const;

  // The slot that the machine does not start from: the other one, or the active one if that is
  // damaged.
  uint32_t SpareSlot() const;

  // Programs up to kSectorSize bytes of a slot, and checks them.
  EFI_STATUS WriteSector(uint32_t slot, size_t offset, ByteSpan data);

  // Makes a slot, which holds `volume` by now, the one that the machine starts from.
  EFI_STATUS Activate(uint32_t slot, ByteSpan volume);

 private:
  explicit FlashChip(EFI_HANDLE disk);

  EFI_STATUS Read(uint64_t offset, MutableByteSpan data) const;
  EFI_STATUS Write(uint64_t offset, ByteSpan data);

  EFI_BLOCK_IO_PROTOCOL* Blocks_;
  EFI_DISK_IO_PROTOCOL* Disk_;
  FLASH_DIRECTORY Directory_{};
};

}  // namespace board
