// A drive or a partition: a device path, Block I/O, Disk I/O and perhaps a file system.
#pragma once

#include "tests/firmware/handle_database.h"
#include "tests/firmware/storage/file_system.h"

namespace firmware {

// The files are not stored in the blocks: the two are separate views for separate tests.
class Disk : public Device {
 public:
  static constexpr uint32_t kBlockSize = 512;

  // It is removable if its path has a USB node, and a partition if it has a partition node.
  Disk(HandleDatabase& handles, MemoryPool& pool, const Path& path, Bytes blocks,
       bool hasFileSystem);

  const Path Location;
  FileSystem Files;
  Bytes Blocks;
  EFI_BLOCK_IO_MEDIA Media{};
  // Count reads and writes of blocks; a planned failure is EFI_DEVICE_ERROR.
  FailurePlan ReadFailures;
  FailurePlan WriteFailures;

 private:
  EFI_STATUS Check(uint32_t mediaId, uint64_t offset, size_t size, const void* buffer) const;

  EFI_STATUS ReadBlocks(uint32_t mediaId, EFI_LBA block, size_t size, void* buffer);
  EFI_STATUS WriteBlocks(uint32_t mediaId, EFI_LBA block, size_t size, const void* buffer);
  EFI_STATUS ReadDisk(uint32_t mediaId, uint64_t offset, size_t size, void* buffer);
  EFI_STATUS WriteDisk(uint32_t mediaId, uint64_t offset, size_t size, const void* buffer);

  Bound<EFI_BLOCK_IO_PROTOCOL> BlockIo_;
  Bound<EFI_DISK_IO_PROTOCOL> DiskIo_;
};

}  // namespace firmware
