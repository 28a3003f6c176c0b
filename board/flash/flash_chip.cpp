#include "board/flash/flash_chip.h"

#include <array>

#include "platform/crc32.h"
#include "platform/event.h"
#include "platform/protocol.h"

namespace board {
namespace {

// A disk is far quicker than a real chip. At the chip's pace the progress can be followed, and a
// power cut can be tried.
constexpr uint64_t kSectorMilliseconds = 10;

constexpr uint64_t SlotOffset(uint32_t slot) { return kFirstSlotOffset + slot * kFlashSlotSize; }

}  // namespace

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
  if (EFI_ERROR(Read(SlotOffset(slot), image))) return {};
  return Crc32(image) == entry.Crc32 ? std::move(image) : ByteBuffer{};
}

uint32_t FlashChip::SpareSlot() const {
  // A slot also reads as empty when memory is short, and that must never cost the only good image.
  const bool runsOnOther = ReadSlot(ActiveSlot()).empty() && !ReadSlot(OtherSlot()).empty();
  return runsOnOther ? ActiveSlot() : OtherSlot();
}

EFI_STATUS FlashChip::WriteSector(uint32_t slot, size_t offset, ByteSpan data) {
  DelayMilliseconds(kSectorMilliseconds);
  std::array<uint8_t, kSectorSize> buffer{};
  const MutableByteSpan readBack = MutableByteSpan{buffer}.first(data.size());
  EFI_STATUS status = Write(SlotOffset(slot) + offset, data);
  if (!EFI_ERROR(status)) status = Read(SlotOffset(slot) + offset, readBack);
  return EFI_ERROR(status) || SameBytes(data, readBack) ? status : EFI_DEVICE_ERROR;
}

EFI_STATUS FlashChip::Activate(uint32_t slot, ByteSpan volume) {
  // The image has to be out of the disk's cache before anything points at it.
  EFI_STATUS status = Blocks_->FlushBlocks(Blocks_);
  if (EFI_ERROR(status)) return status;
  FLASH_DIRECTORY directory = Directory_;
  directory.ActiveSlot = slot;
  directory.Slots[slot] = {static_cast<uint32_t>(volume.size()), Crc32(volume)};
  status = Write(0, BytesOf(directory));
  if (EFI_ERROR(status)) return status;
  Directory_ = directory;
  return Blocks_->FlushBlocks(Blocks_);
}

EFI_STATUS FlashChip::Write(uint64_t offset, ByteSpan data) {
  return Disk_->WriteDisk(Disk_, Blocks_->Media->MediaId, offset, data.size(), data.data());
}

EFI_STATUS FlashChip::Read(uint64_t offset, MutableByteSpan data) const {
  return Disk_->ReadDisk(Disk_, Blocks_->Media->MediaId, offset, data.size(), data.data());
}

}  // namespace board
