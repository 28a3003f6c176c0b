// The MD5 digest (RFC 1321), which CHAP prescribes. Not for anything that has to resist forgery.
#pragma once

#include <array>
#include <initializer_list>

#include "platform/bytes.h"

namespace net {

// The digest of the pieces, one after the other. It leaves no copy of them behind.
std::array<uint8_t, 16> MD5Digest(std::initializer_list<ByteSpan> pieces);

}  // namespace net
