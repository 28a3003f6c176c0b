// The bytes of a firmware volume: taking them apart, and putting them together for tests.
#pragma once

#include "platform/uefi/firmware_volume.h"
#include "tests/firmware/common.h"

namespace firmware {

struct FirmwareFile {
  EFI_GUID Name;
  EFI_FV_FILETYPE Type;
  Bytes Body;

  // The data of a section. Looks into encapsulations that need no decoding, and skips the others.
  std::optional<ByteSpan> FindSection(EFI_SECTION_TYPE type, size_t instance) const;
};

// Gives nothing if the volume's header or a file's header is damaged. Leaves out pad files.
std::optional<std::vector<FirmwareFile>> ParseVolume(ByteSpan image);

Bytes BuildSection(EFI_SECTION_TYPE type, ByteSpan data);
// The body of a file, or of an encapsulation.
Bytes JoinSections(const std::vector<Bytes>& sections);
Bytes BuildVolume(const std::vector<FirmwareFile>& files);

}  // namespace firmware
