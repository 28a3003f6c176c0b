// DNS queries for an IPv4 address, and their answers (RFC 1035).
#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

namespace net {

// Nothing for an empty label, a label over 31 characters, a query over 128 bytes, or no memory.
std::optional<ByteBuffer> BuildDnsQuery(uint16_t id, std::string_view host);

// The first address in the answer to `query`. When there is none, the log says why.
std::optional<EFI_IPv4_ADDRESS> ParseDnsAnswer(ByteSpan query, ByteSpan answer);

}  // namespace net
