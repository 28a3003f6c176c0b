#include "update/image_search.h"

extern "C" {
#include <LzmaDec.h>
}

#include "platform/protocol.h"
#include "platform/scope.h"

namespace {

constexpr size_t kVolumeStep = 4096;
constexpr uint8_t kErasedState = 0xFF;
constexpr uint32_t kErasedSection = 0xFFFFFFFF;
constexpr uint32_t EFI_AUTH_STATUS_TEST_FAILED = 0x08;

// What follows the common header of a compression section.
struct [[gnu::packed]] COMPRESSION_FIELDS {
  uint32_t UncompressedLength;
  uint8_t CompressionType;
};
static_assert(sizeof(COMPRESSION_FIELDS) == 5);

struct [[gnu::packed]] LZMA_HEADER {
  uint8_t Properties[LZMA_PROPS_SIZE];
  uint32_t Length;
  uint32_t LengthHigh;
};
static_assert(sizeof(LZMA_HEADER) == 13);

// Enough for the decoder's tables at all the usual settings.
constexpr size_t kLzmaScratchSize = 64 << 10;

// A file or a section.
struct Record {
  ByteSpan Whole;
  ByteSpan Body;
};

// Takes a record and the padding behind it off the front of `rest`.
std::optional<Record> TakeRecord(ByteSpan& rest, size_t headerSize, size_t size, size_t alignment) {
  if (size < headerSize || size > rest.size()) return std::nullopt;
  const ByteSpan whole = rest.first(size);
  rest = rest.subspan(std::min(AlignUp(size, alignment), rest.size()));
  return Record{whole, whole.subspan(headerSize)};
}

std::optional<Record> TakeFile(ByteSpan& rest, const EFI_FFS_FILE_HEADER& header) {
  if ((header.Attributes & FFS_ATTRIB_LARGE_FILE) == 0) {
    return TakeRecord(rest, sizeof(header), header.Size, kFfsFileAlignment);
  }
  const uint32_t size = ReadAt<uint32_t>(rest, sizeof(header)).value_or(0);
  return TakeRecord(rest, sizeof(EFI_FFS_FILE_HEADER2), size, kFfsFileAlignment);
}

std::optional<Record> TakeSection(ByteSpan& rest, const EFI_COMMON_SECTION_HEADER& header) {
  if (ReadAt<uint32_t>(rest, 0) == kErasedSection) return std::nullopt;
  if (header.Size != kExtendedSectionSize) {
    return TakeRecord(rest, sizeof(header), header.Size, kSectionAlignment);
  }
  const uint32_t size = ReadAt<uint32_t>(rest, sizeof(header)).value_or(0);
  return TakeRecord(rest, sizeof(EFI_COMMON_SECTION_HEADER2), size, kSectionAlignment);
}

// What lies behind a volume's headers; nothing if they do not fit into it.
ByteSpan FilesOf(ByteSpan volume, const EFI_FIRMWARE_VOLUME_HEADER& header) {
  size_t start = header.HeaderLength;
  if (header.ExtHeaderOffset != 0) {
    const auto extension = ReadAt<EFI_FIRMWARE_VOLUME_EXT_HEADER>(volume, header.ExtHeaderOffset);
    if (!extension) return {};
    start = AlignUp(size_t{header.ExtHeaderOffset} + extension->ExtHeaderSize, kFfsFileAlignment);
  }
  return volume.subspan(std::min(start, volume.size()));
}

// What was found inside `outer` may still point into its storage.
std::optional<ImagePart> Within(ImagePart& outer, std::optional<ImagePart> inner) {
  if (inner && inner->Storage.empty()) inner->Storage = std::move(outer.Storage);
  return inner;
}

ImagePart Owning(ByteBuffer bytes) {
  const ByteSpan data = bytes;
  return {data, std::move(bytes)};
}

}  // namespace

ImageSearch::Result ImageSearch::FindSectionInFile(ByteSpan image, const EFI_GUID& file,
                                                   EFI_SECTION_TYPE type) {
  Result sections = FindFfsFile(image, file);
  return sections ? Within(*sections, FindSection(sections->Data, type)) : std::nullopt;
}

ImageSearch::Result ImageSearch::FindFfsFile(ByteSpan image, const EFI_GUID& name) {
  if (Depth_ == kDepthLimit) return std::nullopt;
  const ScopedValue deeper{Depth_, Depth_ + 1};
  while (const auto header = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(image, 0)) {
    const bool isVolume =
        header->Signature == EFI_FVH_SIGNATURE && header->FvLength >= sizeof(*header);
    const size_t size = std::min<uint64_t>(isVolume ? header->FvLength : kVolumeStep, image.size());
    if (isVolume) {
      if (Result found = FindFileInVolume(FilesOf(image.first(size), *header), name)) return found;
    }
    image = image.subspan(size);
  }
  return std::nullopt;
}

ImageSearch::Result ImageSearch::FindFileInVolume(ByteSpan files, const EFI_GUID& name) {
  while (const auto header = ReadAt<EFI_FFS_FILE_HEADER>(files, 0)) {
    const auto file = header->State == kErasedState ? std::nullopt : TakeFile(files, *header);
    if (!file) break;
    if (EFI_GUID{header->Name} == name) {
      const bool hasSections =
          header->Type != EFI_FV_FILETYPE_RAW && header->Type != EFI_FV_FILETYPE_FFS_PAD;
      return ImagePart{hasSections ? file->Body : ByteSpan{}};
    }
    if (header->Type != EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE) continue;
    Result volume = FindSection(file->Body, EFI_SECTION_FIRMWARE_VOLUME_IMAGE);
    if (!volume) continue;
    if (Result found = Within(*volume, FindFfsFile(volume->Data, name))) return found;
  }
  return std::nullopt;
}

ImageSearch::Result ImageSearch::FindSection(ByteSpan sections, EFI_SECTION_TYPE type) {
  if (Depth_ == kDepthLimit) return std::nullopt;
  const ScopedValue deeper{Depth_, Depth_ + 1};
  while (const auto header = ReadAt<EFI_COMMON_SECTION_HEADER>(sections, 0)) {
    const auto section = TakeSection(sections, *header);
    if (!section) break;
    if (header->Type == type) return ImagePart{section->Body};
    if (header->Type == EFI_SECTION_GUID_DEFINED) {
      Result inner = ExtractGuidedSection(section->Whole, section->Body);
      if (inner) return Within(*inner, FindSection(inner->Data, type));
    } else if (header->Type == EFI_SECTION_COMPRESSION) {
      Result inner = ExtractCompressedSection(section->Body);
      if (!inner) continue;
      if (Result found = Within(*inner, FindSection(inner->Data, type))) return found;
    }
  }
  return std::nullopt;
}

ImageSearch::Result ImageSearch::ExtractGuidedSection(ByteSpan section, ByteSpan body) {
  constexpr size_t kFieldsSize =
      sizeof(EFI_GUID_DEFINED_SECTION) - sizeof(EFI_COMMON_SECTION_HEADER);
  if (body.size() < kFieldsSize) return std::nullopt;
  const auto* extractor =
      LocateProtocol<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(*ReadAt<EFI_GUID>(body, 0));
  if (!extractor) return std::nullopt;
  if (Extractors_ == Extractors::Skip) {
    SkippedAnExtractor_ = true;
    return std::nullopt;
  }

  void* data = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  if (EFI_ERROR(
          extractor->ExtractSection(extractor, section.data(), &data, &size, &authentication))) {
    return std::nullopt;
  }
  ByteBuffer extracted = ByteBuffer::Adopt(static_cast<uint8_t*>(data), size);
  if (!Spend(size) || (authentication & EFI_AUTH_STATUS_TEST_FAILED) != 0) return std::nullopt;
  return Owning(std::move(extracted));
}

ImageSearch::Result ImageSearch::ExtractCompressedSection(ByteSpan body) {
  auto* decompressor = LocateProtocol<EFI_DECOMPRESS_PROTOCOL>();
  ByteReader reader{body};
  const auto fields = reader.Read<COMPRESSION_FIELDS>();
  if (!decompressor || !fields) return std::nullopt;
  switch (fields->CompressionType) {
    case EFI_NOT_COMPRESSED:
      return ImagePart{reader.Rest()};
    case EFI_STANDARD_COMPRESSION:
      return DecompressStandard(*decompressor, reader.Rest());
    default:
      return DecompressLzma(reader.Rest());
  }
}

ImageSearch::Result ImageSearch::DecompressStandard(EFI_DECOMPRESS_PROTOCOL& decompressor,
                                                    ByteSpan packed) {
  const auto packedSize = static_cast<uint32_t>(packed.size());
  uint32_t size = 0;
  uint32_t scratchSize = 0;
  if (EFI_ERROR(
          decompressor.GetInfo(&decompressor, packed.data(), packedSize, &size, &scratchSize)))
    return std::nullopt;
  Result unpacked = Allocate(size);
  Result scratch = Allocate(scratchSize);
  if (!unpacked || !scratch) return std::nullopt;
  const EFI_STATUS status =
      decompressor.Decompress(&decompressor, packed.data(), packedSize, unpacked->Storage.data(),
                              size, scratch->Storage.data(), scratchSize);
  return EFI_ERROR(status) ? std::nullopt : std::move(unpacked);
}

ImageSearch::Result ImageSearch::DecompressLzma(ByteSpan packed) {
  ByteReader reader{packed};
  const auto header = reader.Read<LZMA_HEADER>();
  if (!header || reader.AtEnd() || header->Length == 0 || !Spend(kLzmaScratchSize))
    return std::nullopt;
  Result unpacked = Allocate(header->Length);
  if (!unpacked) return std::nullopt;

  ISzAlloc pool{[](void*, size_t size) {
                  return size <= kLzmaScratchSize ? AllocateBootPool(size) : nullptr;
                },
                [](void*, void* block) { FreePoolBlock(block); }};
  SizeT size = header->Length;
  SizeT packedSize = reader.Remaining();
  ELzmaStatus progress{};
  const SRes result =
      LzmaDecode(unpacked->Storage.data(), &size, reader.Rest().data(), &packedSize,
                 header->Properties, LZMA_PROPS_SIZE, LZMA_FINISH_ANY, &progress, &pool);
  return result == SZ_OK && size == header->Length ? std::move(unpacked) : std::nullopt;
}

bool ImageSearch::Spend(size_t size) {
  const bool affordable = size <= Allowance_;
  if (affordable) Allowance_ -= size;
  return affordable;
}

ImageSearch::Result ImageSearch::Allocate(size_t size) {
  ByteBuffer bytes;
  if (!Spend(size) || !bytes.Resize(size)) return std::nullopt;
  return Owning(std::move(bytes));
}
