// The board's .CAP files, as tools/build_capsule.py writes them.
#pragma once

#include <optional>

#include "platform/bios_capsule.h"
#include "platform/bytes.h"
#include "platform/firmware_identity.h"

namespace board {

// The firmware volume follows at Header.ImageOffset.
struct [[gnu::packed]] SIGNED_IMAGE_HEADER {
  BIOS_CAPSULE_HEADER Header;
  uint16_t Reserved;
  FIRMWARE_IDENTITY Identity;
  // RSA-2048 with SHA-256 (PKCS #1 v1.5), over every other byte of the capsule.
  uint8_t Signature[256];
};
static_assert(sizeof(SIGNED_IMAGE_HEADER) == 352);

struct SignedImage {
  FIRMWARE_IDENTITY Identity;
  ByteSpan Volume;
};

// Nothing unless it is a capsule that was signed with the board's key. Reads only as many bytes as
// the capsule's header names.
std::optional<SignedImage> OpenSignedImage(const void* capsule);

}  // namespace board
