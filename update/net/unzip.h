// Unpacks the first member of a ZIP archive, which is how the update server delivers an image.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

namespace net {

// No image is larger: that is more than the flash chip of any board holds.
inline constexpr size_t kLargestImage = size_t{64} << 20;

struct ArchiveMember {
  // Without any folder, so that the server cannot choose where it is stored. Empty when no usable
  // name remains.
  WideString Name;
  ByteBuffer Data;
};

// The member must be deflated, with its sizes in its local header, and no larger than an image.
// EFI_CRC_ERROR when its data is damaged, EFI_COMPROMISED_DATA when its header is; `member` changes
// only on success.
EFI_STATUS UnzipRom(ByteSpan archive, ArchiveMember& member);

}  // namespace net
