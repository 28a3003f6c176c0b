#include "board/flash/flash_chip.h"

#include "platform/crc32.h"
#include "platform/protocol.h"

namespace board {

FlashChip::FlashChip(EFI_HANDLE disk)
    : Blocks_(HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(disk)),
      Disk_(HandleProtocol<EFI_DISK_IO_PROTOCOL>(disk)) {}

std::optional<FlashChip> FlashChip::Find() {
  for (EFI_HANDLE disk : LocateHandles(EFI_DISK_IO_PROTOCOL::kGuid)) {
    FlashChip chip{disk};
    if (!chip.Blocks_ || chip.Blocks_->Media->RemovableMedia) continue;
    if (EFI_ERROR(chip.Read(0, MutableBytesOf(chip.Directory_)))) continue;
    if (chip.Directory_.Signature == kFlashSignature && chip.ActiveSlot() < kFlashSlotCount) {
      return chip;
    }
  }
  return std::nullopt;
}

ByteBuffer FlashChip::ReadSlot(uint32_t slot) const {
  const FLASH_DIRECTORY::Slot entry = Directory_.Slots[slot];
  ByteBuffer image;
  if (entry.Size > kFlashSlotSize || !image.Resize(entry.Size)) return {};
  if (EFI_ERROR(Read(kFirstSlotOffset + slot * kFlashSlotSize, image))) return {};
  return Crc32(image) == entry.Crc32 ? std::move(image) : ByteBuffer{};
}

EFI_STATUS FlashChip::Read(uint64_t offset, MutableByteSpan data) const {
  return Disk_->ReadDisk(Disk_, Blocks_->Media->MediaId, offset, data.size(), data.data());
}

}  // namespace board
