/*
 * Simulates a disk whose contents are a byte array in memory, reachable through Block I/O and Disk
 * I/O. Block requests are turned into byte offsets and handed to the Disk I/O methods, so both
 * protocols share one set of checks, one copy of the data and the same failure plans. Writes reach
 * Blocks at once, which leaves the flush entry nothing to do.
 */
#include "tests/firmware/storage/disk.h"

namespace firmware {

Disk::Disk(HandleDatabase& handles, MemoryPool& pool, const Path& path, Bytes blocks,
           bool hasFileSystem)
    : Device(handles),
      Location(path),
      Files(pool),
      Blocks(std::move(blocks)),
      BlockIo_{{EFI_BLOCK_IO_PROTOCOL_REVISION, &Media, Succeed, Thunk<&Disk::ReadBlocks>::Call,
                Thunk<&Disk::WriteBlocks>::Call, Succeed},
               this},
      DiskIo_{{EFI_BLOCK_IO_PROTOCOL_REVISION, Thunk<&Disk::ReadDisk>::Call,
               Thunk<&Disk::WriteDisk>::Call},
              this} {
  // The size is rounded up to whole blocks, with at least one: an empty image gets one block, and
  // one byte more than kBlockSize gives two. This also keeps LastBlock below from wrapping around.
  Blocks.resize(AlignUp(std::max<size_t>(Blocks.size(), 1), kBlockSize));
  Media.MediaId = 1;
  // The path decides what kind of disk this is: a USB node makes it removable, and a hard drive
  // node makes it a partition.
  Media.RemovableMedia = path.Has(MESSAGING_DEVICE_PATH, MSG_USB_DP);
  Media.MediaPresent = true;
  Media.LogicalPartition = path.Has(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP);
  Media.BlockSize = kBlockSize;
  Media.LastBlock = Blocks.size() / kBlockSize - 1;

  // The protocols point into this object, and all of them are offered before Plug.
  Offer(Location.Get());
  Offer(&BlockIo_);
  Offer(&DiskIo_);
  if (hasFileSystem) Offer(Files.Protocol());
  Plug();
}

// The media tests come first, so a stale media id is reported as such even if the range is wrong
// too. A null buffer is refused even for a size of zero.
EFI_STATUS Disk::Check(uint32_t mediaId, uint64_t offset, size_t size, const void* buffer) const {
  if (!Media.MediaPresent) return EFI_NO_MEDIA;
  if (mediaId != Media.MediaId) return EFI_MEDIA_CHANGED;
  return buffer && Slice(ByteSpan{Blocks}, offset, size) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS Disk::ReadBlocks(uint32_t mediaId, EFI_LBA block, size_t size, void* buffer) {
  if (size % Media.BlockSize != 0) return EFI_BAD_BUFFER_SIZE;
  // Checking the block before multiplying keeps a huge number from wrapping around to a valid
  // offset.
  return block > Media.LastBlock ? EFI_INVALID_PARAMETER
                                 : ReadDisk(mediaId, block * Media.BlockSize, size, buffer);
}

EFI_STATUS Disk::WriteBlocks(uint32_t mediaId, EFI_LBA block, size_t size, const void* buffer) {
  if (size % Media.BlockSize != 0) return EFI_BAD_BUFFER_SIZE;
  return block > Media.LastBlock ? EFI_INVALID_PARAMETER
                                 : WriteDisk(mediaId, block * Media.BlockSize, size, buffer);
}

EFI_STATUS Disk::ReadDisk(uint32_t mediaId, uint64_t offset, size_t size, void* buffer) {
  if (const EFI_STATUS status = Check(mediaId, offset, size, buffer); EFI_ERROR(status))
    return status;
  // Only requests that passed the checks count towards the planned failures.
  if (ReadFailures.NextFails()) return EFI_DEVICE_ERROR;
  std::memcpy(buffer, Blocks.data() + offset, size);
  return EFI_SUCCESS;
}

EFI_STATUS Disk::WriteDisk(uint32_t mediaId, uint64_t offset, size_t size, const void* buffer) {
  if (const EFI_STATUS status = Check(mediaId, offset, size, buffer); EFI_ERROR(status))
    return status;
  // A write to a read-only disk is refused before the failure plan is consulted, so it does not
  // use up a planned failure.
  if (Media.ReadOnly) return EFI_WRITE_PROTECTED;
  if (WriteFailures.NextFails()) return EFI_DEVICE_ERROR;
  std::memcpy(Blocks.data() + offset, buffer, size);
  return EFI_SUCCESS;
}

}  // namespace firmware
