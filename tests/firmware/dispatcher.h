// The DXE services that publish firmware volumes and start the drivers in them.
#pragma once

#include "tests/firmware/configuration_tables.h"
#include "tests/firmware/image_loader.h"
#include "tests/firmware/storage/published_volume.h"

namespace firmware {

// Dependency expressions are not evaluated: drivers start in the order of their files.
class VolumeDispatcher : Pinned {
 public:
  VolumeDispatcher(HandleDatabase& handles, MemoryPool& pool, ImageLoader& images,
                   ConfigurationTables& tables);

  // For tests: publishes a copy of a volume. Null if it is damaged.
  PublishedVolume* Add(ByteSpan image);

  EFI_STATUS ProcessFirmwareVolume(const void* header, size_t size, EFI_HANDLE* handle);
  EFI_STATUS Dispatch();

 private:
  HandleDatabase& Handles_;
  MemoryPool& Pool_;
  ImageLoader& Images_;
  EFI_DXE_SERVICES Services_{};
  std::list<PublishedVolume> Volumes_;
  std::deque<Path> Waiting_;
};

}  // namespace firmware
