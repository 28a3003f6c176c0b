// Finds a section in a BIOS image that nobody has vouched for yet.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/firmware_volume.h"

// Bytes of the image itself, or of something that was unpacked from it.
struct ImagePart {
  ByteSpan Data;
  ByteBuffer Storage;  // Holds the data in the second case.
};

// A GUID-defined section is opened by calling the protocol that it names, and a forged image may
// name any protocol at all.
enum class Extractors : bool { Skip, Call };

// However an image is nested, one search unpacks only so much and descends only so far.
class ImageSearch {
 public:
  static constexpr size_t kUnpackLimit = 64 << 20;
  static constexpr int kDepthLimit = 12;

  explicit ImageSearch(Extractors extractors) : Extractors_(extractors) {}

  // The data of a file's first section of that type, in whichever of the image's volumes.
  std::optional<ImagePart> FindSectionInFile(ByteSpan image, const EFI_GUID& file,
                                             EFI_SECTION_TYPE type);

  // Whether the search has passed over a section that an installed protocol could have opened.
  bool SkippedAnExtractor() const { return SkippedAnExtractor_; }

 private:
  using Result = std::optional<ImagePart>;

  // Both give the file's sections.
  Result FindFfsFile(ByteSpan image, const EFI_GUID& name);
  Result FindFileInVolume(ByteSpan files, const EFI_GUID& name);

  Result FindSection(ByteSpan sections, EFI_SECTION_TYPE type);
  Result ExtractGuidedSection(ByteSpan section, ByteSpan body);
  Result ExtractCompressedSection(ByteSpan body);
  Result DecompressStandard(EFI_DECOMPRESS_PROTOCOL& decompressor, ByteSpan packed);
  Result DecompressLzma(ByteSpan packed);

  bool Spend(size_t size);
  Result Allocate(size_t size);

  Extractors Extractors_;
  bool SkippedAnExtractor_ = false;
  size_t Allowance_ = kUnpackLimit;
  int Depth_ = 0;
};
