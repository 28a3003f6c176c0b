/*
 * Reads and writes the firmware volume format. ParseVolume checks the volume header and lets
 * ParseFiles walk the files, and FirmwareFile::FindSection later walks the sections of one body.
 * In the other direction, BuildSection and JoinSections make a body, and BuildVolume lays files
 * out behind a header that it fills in last. Both directions must agree on alignment, checksums
 * and the value of erased bytes.
 */
#include "tests/firmware/storage/volume_image.h"

#include <numeric>

namespace firmware {
namespace {

constexpr uint8_t kErased = 0xFF;
constexpr uint32_t kVolumeBlockSize = 4096;

// The sum wraps at 16 bits. A valid volume header adds up to zero with its checksum included.
uint16_t SumOfWords(ByteSpan bytes) {
  uint16_t sum = 0;
  for (ByteReader reader{bytes}; const auto word = reader.Read<uint16_t>();) sum += *word;
  return sum;
}

// The state and the checksum of the body change later, so the header's checksum leaves them out.
uint8_t SumOfFileHeader(ByteSpan bytes) {
  // The caller must pass at least a whole file header. For a large file the span also holds the
  // extended size, which is then part of the sum.
  const auto header = *ReadAt<EFI_FFS_FILE_HEADER>(bytes, 0);
  return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0) - header.FileChecksum -
                              header.State);
}

// The sections inside `section`, if it is an encapsulation that needs no decoding.
ByteSpan InnerSections(ByteSpan section, EFI_SECTION_TYPE type) {
  if (const auto header = ReadAt<EFI_COMPRESSION_SECTION>(section, 0);
      header && type == EFI_SECTION_COMPRESSION && header->CompressionType == EFI_NOT_COMPRESSED) {
    return section.subspan(sizeof(*header));
  }
  // The data offset comes from the image, so it must lie behind this header and within the section
  // before it is used.
  if (const auto header = ReadAt<EFI_GUID_DEFINED_SECTION>(section, 0);
      header && type == EFI_SECTION_GUID_DEFINED &&
      (header->Attributes & EFI_GUIDED_SECTION_PROCESSING_REQUIRED) == 0 &&
      header->DataOffset >= sizeof(*header) && header->DataOffset <= section.size()) {
    return section.subspan(header->DataOffset);
  }
  return {};
}

// Adds matches in the order of the stream, going into an encapsulation before moving on to its
// next sibling. FindSection's instance numbers follow this order.
void CollectSections(ByteSpan stream, EFI_SECTION_TYPE type, std::vector<ByteSpan>& found) {
  for (size_t offset = 0; const auto header = ReadAt<EFI_COMMON_SECTION_HEADER>(stream, offset);) {
    // One reserved size value says that the real size is in the longer header.
    const auto extended = header->Size == kExtendedSectionSize
                              ? ReadAt<EFI_COMMON_SECTION_HEADER2>(stream, offset)
                              : std::nullopt;
    const size_t headerSize = extended ? sizeof(*extended) : sizeof(*header);
    const auto section = Slice(stream, offset, extended ? extended->ExtendedSize : header->Size);
    // A section shorter than its header ends the walk, which also guarantees that the offset moves
    // forward. Matches found so far are kept.
    if (!section || section->size() < headerSize) return;
    if (header->Type == type) found.push_back(section->subspan(headerSize));
    if (!extended) CollectSections(InnerSections(*section, header->Type), type, found);
    // Padding is counted from the start of the stream: with an alignment of 4, a section of 10
    // bytes at 0 puts the next one at 12.
    offset = AlignUp(offset + section->size(), kSectionAlignment);
  }
}

std::optional<std::vector<FirmwareFile>> ParseFiles(ByteSpan volume, size_t offset,
                                                    uint8_t erased) {
  std::vector<FirmwareFile> files;
  while (const auto header = ReadAt<EFI_FFS_FILE_HEADER>(volume, offset)) {
    // State bits are written by flipping erased bits, so this makes set bits mean the same under
    // either polarity. With 0xFF erased, 0xF8 becomes 0x07.
    const uint8_t state = header->State ^ erased;
    // No state bit was ever written, so this is free space and the files end here.
    if (state == 0) break;
    const auto large = (header->Attributes & FFS_ATTRIB_LARGE_FILE) != 0
                           ? ReadAt<EFI_FFS_FILE_HEADER2>(volume, offset)
                           : std::nullopt;
    const size_t headerSize = large ? sizeof(*large) : sizeof(*header);
    const auto file = Slice(volume, offset, large ? large->ExtendedSize : header->Size);
    // The sum includes the stored checksum and must be zero. The size check comes first, as taking
    // the header's bytes depends on it.
    if (!file || file->size() < headerSize || SumOfFileHeader(file->first(headerSize)) != 0)
      return std::nullopt;
    // Deleted, unfinished and pad files are left out, but their size still leads to the next
    // header.
    if ((state & (EFI_FILE_DATA_VALID | EFI_FILE_DELETED)) == EFI_FILE_DATA_VALID &&
        header->Type != EFI_FV_FILETYPE_FFS_PAD) {
      files.push_back({header->Name, header->Type, ToBytes(file->subspan(headerSize))});
    }
    offset = AlignUp(offset + file->size(), kFfsFileAlignment);
  }
  return files;
}

void AppendFile(Bytes& volume, const FirmwareFile& file) {
  constexpr uint8_t kState =
      kErased ^ (EFI_FILE_HEADER_CONSTRUCTION | EFI_FILE_HEADER_VALID | EFI_FILE_DATA_VALID);
  // The short header is used, so the whole file must fit its size field.
  const auto size = static_cast<uint32_t>(sizeof(EFI_FFS_FILE_HEADER) + file.Body.size());
  EFI_FFS_FILE_HEADER header{file.Name, 0, FFS_FIXED_CHECKSUM, file.Type, 0, size, kState};
  // The checksum field is still zero while it is summed. If the sum is 0x34, the checksum is 0xCC,
  // and together they wrap to zero.
  header.HeaderChecksum = static_cast<uint8_t>(-SumOfFileHeader(BytesOf(header)));
  // Padding goes before each file and looks like erased space.
  volume.resize(AlignUp(volume.size(), kFfsFileAlignment), kErased);
  Append(volume, BytesOf(header));
  Append(volume, file.Body);
}

}  // namespace

std::optional<ByteSpan> FirmwareFile::FindSection(EFI_SECTION_TYPE type, size_t instance) const {
  // A raw file has no section structure to walk.
  if (Type == EFI_FV_FILETYPE_RAW) return std::nullopt;
  // Asking for all sections gives the whole body, whatever the instance.
  if (type == EFI_SECTION_ALL) return Body;
  std::vector<ByteSpan> found;
  CollectSections(Body, type, found);
  return instance < found.size() ? std::optional{found[instance]} : std::nullopt;
}

std::optional<std::vector<FirmwareFile>> ParseVolume(ByteSpan image) {
  const auto header = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(image, 0);
  // The lengths are checked before the checksum, which reads as many bytes as the header claims to
  // have.
  if (!header || header->Signature != EFI_FVH_SIGNATURE || header->FvLength > image.size() ||
      header->HeaderLength < sizeof(*header) || header->HeaderLength > header->FvLength ||
      SumOfWords(image.first(header->HeaderLength)) != 0)
    return std::nullopt;
  const uint8_t erased = (header->Attributes & EFI_FVB2_ERASE_POLARITY) != 0 ? kErased : 0;
  return ParseFiles(image.first(header->FvLength), AlignUp(header->HeaderLength, kFfsFileAlignment),
                    erased);
}

Bytes BuildSection(EFI_SECTION_TYPE type, ByteSpan data) {
  const auto size = static_cast<uint32_t>(sizeof(EFI_COMMON_SECTION_HEADER) + data.size());
  Bytes section = ToBytes(BytesOf(EFI_COMMON_SECTION_HEADER{size, type}));
  Append(section, data);
  return section;
}

Bytes JoinSections(const std::vector<Bytes>& sections) {
  Bytes stream;
  for (const Bytes& section : sections) {
    // Padding comes before a section, never after the last: with an alignment of 4, sections of 10
    // and 6 bytes give a stream of 18.
    stream.resize(AlignUp(stream.size(), kSectionAlignment));
    Append(stream, section);
  }
  return stream;
}

Bytes BuildVolume(const std::vector<FirmwareFile>& files) {
  // The second map entry stays zero and ends the block map.
  constexpr uint16_t kHeaderLength =
      sizeof(EFI_FIRMWARE_VOLUME_HEADER) + 2 * sizeof(EFI_FV_BLOCK_MAP_ENTRY);
  // Reserves the header's space, since the length is known only once the files are in.
  Bytes volume(kHeaderLength);
  for (const FirmwareFile& file : files) AppendFile(volume, file);
  // Whole blocks make the block count exact: 5000 bytes grow to 8192, or two blocks.
  volume.resize(AlignUp(volume.size(), kVolumeBlockSize), kErased);

  const EFI_FIRMWARE_VOLUME_HEADER header{
      .FileSystemGuid = kFirmwareFileSystem2Guid,
      .FvLength = volume.size(),
      .Signature = EFI_FVH_SIGNATURE,
      .Attributes = EFI_FVB2_READ_STATUS | EFI_FVB2_MEMORY_MAPPED | EFI_FVB2_ERASE_POLARITY,
      .HeaderLength = kHeaderLength,
      .Revision = EFI_FVH_REVISION};
  WriteAt(volume, 0, header);
  WriteAt(volume, sizeof(header),
          EFI_FV_BLOCK_MAP_ENTRY{static_cast<uint32_t>(volume.size() / kVolumeBlockSize),
                                 kVolumeBlockSize});
  // Comes last because the sum covers the header and the block map, with the checksum itself still
  // zero.
  WriteAt(volume, offsetof(EFI_FIRMWARE_VOLUME_HEADER, Checksum),
          static_cast<uint16_t>(-SumOfWords(ByteSpan{volume}.first(kHeaderLength))));
  return volume;
}

}  // namespace firmware
