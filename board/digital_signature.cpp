#include "board/digital_signature.h"

#include <bearssl_hash.h>

#include "platform/pool.h"
#include "platform/protocol.h"
#include "platform/protocols/digital_signature.h"

namespace board {
namespace {

static_assert(br_sha256_SIZE == kSha256Size);

EFI_STATUS Hash(DIGITAL_SIGNATURE_PROTOCOL* /*self*/, const EFI_GUID* algorithm, const void* data,
                size_t size, uint8_t* digest) {
  if (!algorithm || !digest || (!data && size != 0)) return EFI_INVALID_PARAMETER;
  if (*algorithm != kHashAlgorithmSha256Guid) return EFI_UNSUPPORTED;
  br_sha256_context context;
  br_sha256_init(&context);
  br_sha256_update(&context, data, size);
  br_sha256_out(&context, digest);
  // The context keeps the last block of what it hashed, which may be a password.
  WipeMemory(&context, sizeof(context));
  return EFI_SUCCESS;
}

constinit const DIGITAL_SIGNATURE_PROTOCOL gProtocol = {Hash};

}  // namespace

EFI_STATUS InstallDigitalSignature() { return InstallProtocol(&gProtocol); }

}  // namespace board
