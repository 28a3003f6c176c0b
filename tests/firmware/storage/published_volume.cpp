/*
 * Publishes a firmware volume through two protocols on one handle. File and section reads are
 * answered from the parsed Files, while attributes, address and block sizes come from the raw
 * Image. Both reads find a file by name and pass its bytes to Deliver, which fills the caller's
 * buffer or allocates one. Operations outside this reading role are bound to Unsupported.
 */
#include "tests/firmware/storage/published_volume.h"

namespace firmware {
namespace {

Path MemoryMappedPath(ByteSpan image) {
  const auto start = reinterpret_cast<uintptr_t>(image.data());
  // The end address is inclusive: an image of 0x200 bytes at 0x1000 ends at 0x11FF.
  const MEMMAP_DEVICE_PATH node{{}, EfiMemoryMappedIO, start, start + image.size() - 1};
  // Type and subtype are passed separately, so the node's own blank header is cut off.
  return Path{}.Node(HARDWARE_DEVICE_PATH, HW_MEMMAP_DP,
                     BytesOf(node).subspan(sizeof(node.Header)));
}

}  // namespace

// Location is built from the member Image and not from the parameter, so the path gives the
// address of the copy that this object keeps.
PublishedVolume::PublishedVolume(HandleDatabase& handles, MemoryPool& pool, ByteSpan image,
                                 std::vector<FirmwareFile> files)
    : Device(handles),
      Image(ToBytes(image)),
      Files(std::move(files)),
      Location(MemoryMappedPath(Image)),
      Pool_(pool),
      Volume_{{Unsupported, Unsupported, Thunk<&PublishedVolume::ReadFile>::Call,
               Thunk<&PublishedVolume::ReadSection>::Call, Unsupported,
               Thunk<&PublishedVolume::GetNextFile>::Call, sizeof(size_t), nullptr, Unsupported,
               Unsupported},
              this},
      Blocks_{
          {Thunk<&PublishedVolume::GetAttributes>::Call, Unsupported,
           Thunk<&PublishedVolume::GetPhysicalAddress>::Call,
           Thunk<&PublishedVolume::GetBlockSize>::Call, Unsupported, Unsupported, nullptr, nullptr},
          this} {
  Offer(Location.Get());
  Offer(&Blocks_);
  Offer(&Volume_);
  Plug();
}

const FirmwareFile* PublishedVolume::Find(const EFI_GUID& name) const {
  // If names repeat, the first file wins.
  for (const FirmwareFile& file : Files) {
    if (file.Name == name) return &file;
  }
  return nullptr;
}

// A caller's buffer that is too small gets what fits, and a warning instead of an error.
EFI_STATUS PublishedVolume::Deliver(ByteSpan data, void** buffer, size_t* size) {
  // The caller always learns the full length. With room for 4 bytes and 10 to deliver, 4 are
  // copied, the size becomes 10 and the status is the warning.
  const size_t room = std::exchange(*size, data.size());
  if (*buffer) {
    return CopyBytes({static_cast<uint8_t*>(*buffer), room}, data) == data.size()
               ? EFI_SUCCESS
               : EFI_WARN_BUFFER_TOO_SMALL;
  }
  *buffer = Pool_.Copy<void>(data);
  // A null pointer in the caller's variable asked for a new buffer, so the pool has made a copy.
  return *buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS PublishedVolume::ReadFile(const EFI_GUID* name, void** buffer, size_t* size,
                                     EFI_FV_FILETYPE* type, EFI_FV_FILE_ATTRIBUTES* attributes,
                                     uint32_t* authentication) {
  if (!name) return EFI_INVALID_PARAMETER;
  const FirmwareFile* file = Find(*name);
  if (!file) return EFI_NOT_FOUND;
  *type = file->Type;
  *attributes = 0;
  *authentication = 0;
  // A null argument asks only for the type and size. That differs from a pointer to a null buffer,
  // which makes Deliver allocate.
  if (buffer) return Deliver(file->Body, buffer, size);
  *size = file->Body.size();
  return EFI_SUCCESS;
}

EFI_STATUS PublishedVolume::ReadSection(const EFI_GUID* name, EFI_SECTION_TYPE type,
                                        size_t instance, void** buffer, size_t* size,
                                        uint32_t* authentication) {
  if (!name || !buffer) return EFI_INVALID_PARAMETER;
  const FirmwareFile* file = Find(*name);
  // A missing file and a missing section give the same status to the caller.
  const auto data = file ? file->FindSection(type, instance) : std::nullopt;
  if (!data) return EFI_NOT_FOUND;
  *authentication = 0;
  return Deliver(*data, buffer, size);
}

EFI_STATUS PublishedVolume::GetNextFile(void* key, EFI_FV_FILETYPE* type, EFI_GUID* name,
                                        EFI_FV_FILE_ATTRIBUTES* attributes, size_t* size) {
  // The caller's key holds the index where the search goes on. It is handled as bytes, so it needs
  // no alignment.
  const MutableByteSpan next{static_cast<uint8_t*>(key), Volume_.KeySize};
  for (size_t index = LoadLittleEndian(next); index < Files.size(); ++index) {
    const FirmwareFile& file = Files[index];
    // The type is both filter and result, so a caller that wants every type must set it again
    // before each call.
    if (*type != EFI_FV_FILETYPE_ALL && *type != file.Type) continue;
    // Stores the index after the match: finding file 2 stores 3. If nothing matches, the key is
    // unchanged.
    StoreLittleEndian(next, index + 1);
    *type = file.Type;
    *name = file.Name;
    *attributes = 0;
    *size = file.Body.size();
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

// Needs an image that holds at least a complete volume header.
EFI_STATUS PublishedVolume::GetAttributes(uint32_t* attributes) {
  *attributes = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(Image, 0)->Attributes;
  return EFI_SUCCESS;
}

EFI_STATUS PublishedVolume::GetPhysicalAddress(EFI_PHYSICAL_ADDRESS* address) {
  *address = reinterpret_cast<uintptr_t>(Image.data());
  return EFI_SUCCESS;
}

EFI_STATUS PublishedVolume::GetBlockSize(EFI_LBA block, size_t* blockSize, size_t* blockCount) {
  // The block map follows the fixed header and ends with an entry of zero blocks.
  ByteReader map{ByteSpan{Image}.subspan(sizeof(EFI_FIRMWARE_VOLUME_HEADER))};
  for (auto entry = map.Read<EFI_FV_BLOCK_MAP_ENTRY>(); entry && entry->NumBlocks != 0;
       entry = map.Read<EFI_FV_BLOCK_MAP_ENTRY>()) {
    // The number is relative to this run of equal blocks. With 2 blocks of 4096 and then 8 of 512,
    // block 5 becomes 3 in the second run, giving length 512 and 5 blocks left.
    if (block < entry->NumBlocks) {
      *blockSize = entry->Length;
      *blockCount = entry->NumBlocks - block;
      return EFI_SUCCESS;
    }
    block -= entry->NumBlocks;
  }
  return EFI_INVALID_PARAMETER;
}

}  // namespace firmware
