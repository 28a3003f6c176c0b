// PBKDF2 with HMAC-SHA256, over the board's hashing service: what makes a stored password costly
// to guess.
#pragma once

#include <cstdint>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// Fills `output` with the key derived from `password` and `salt` in `iterations` rounds.
// EFI_UNSUPPORTED when the board has no hashing service or it fails, EFI_INVALID_PARAMETER for no
// rounds or a salt of more than kMaxDerivationSalt bytes. On an error `output` is all zeros.
EFI_STATUS DerivePasswordKey(ByteSpan password, ByteSpan salt, uint32_t iterations,
                             MutableByteSpan output);

constexpr size_t kMaxDerivationSalt = 32;
