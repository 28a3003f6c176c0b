// Puts HII packages and package lists together. String packages come from StringTable::Encode.
#pragma once

#include "tests/firmware/common.h"

namespace firmware {

Bytes BuildPackage(uint8_t type, ByteSpan body);

// Adds the list's header and its end package.
Bytes BuildPackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages);

}  // namespace firmware
