// Keeps a copy of a download on the USB drives, from where it can be flashed again.
#pragma once

#include "platform/bytes.h"

namespace net {

// Into the root folder of every drive on a controller of the root bus. A drive that refuses it
// is passed over.
void CopyFileToUSB(const char16_t* name, ByteSpan contents);

}  // namespace net
