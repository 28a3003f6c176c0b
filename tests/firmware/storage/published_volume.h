// A firmware volume on its handle, with Firmware Volume2 and Firmware Volume Block2 for reading.
#pragma once

#include "tests/firmware/handle_database.h"
#include "tests/firmware/storage/volume_image.h"

namespace firmware {

// Holds the same volume twice, as raw bytes and as parsed files. The constructor does not compare
// them, so the caller must pass files that belong to the image.
class PublishedVolume : public Device {
 public:
  PublishedVolume(HandleDatabase& handles, MemoryPool& pool, ByteSpan image,
                  std::vector<FirmwareFile> files);

  // Must stay declared before Location, whose path is made from the address of these bytes. Being
  // const, they are not resized or replaced later, so that address holds.
  const Bytes Image;
  const std::vector<FirmwareFile> Files;
  const Path Location;

 private:
  const FirmwareFile* Find(const EFI_GUID& name) const;
  EFI_STATUS Deliver(ByteSpan data, void** buffer, size_t* size);

  EFI_STATUS ReadFile(const EFI_GUID* name, void** buffer, size_t* size, EFI_FV_FILETYPE* type,
                      EFI_FV_FILE_ATTRIBUTES* attributes, uint32_t* authentication);
  EFI_STATUS ReadSection(const EFI_GUID* name, EFI_SECTION_TYPE type, size_t instance,
                         void** buffer, size_t* size, uint32_t* authentication);
  EFI_STATUS GetNextFile(void* key, EFI_FV_FILETYPE* type, EFI_GUID* name,
                         EFI_FV_FILE_ATTRIBUTES* attributes, size_t* size);
  EFI_STATUS GetAttributes(uint32_t* attributes);
  EFI_STATUS GetPhysicalAddress(EFI_PHYSICAL_ADDRESS* address);
  EFI_STATUS GetBlockSize(EFI_LBA block, size_t* blockSize, size_t* blockCount);

  // Supplies the buffers that Deliver allocates, so it must outlive this object.
  MemoryPool& Pool_;
  Bound<EFI_FIRMWARE_VOLUME2_PROTOCOL> Volume_;
  Bound<EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL> Blocks_;
};

}  // namespace firmware
