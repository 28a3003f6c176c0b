// The flash update utility: takes an image from a file, a capsule or a download to the flash chip.
// It opens through OpenFlashUpdateUtility, which setupapp/upcalls.h declares.
#pragma once

#include <string_view>

#include "platform/bytes.h"
#include "setupapp/files/volume_list.h"

// Both tell the user of every failure, and do not return from a success: the machine resets.
void UpdateFromFile(const VOLUME_LIST& drives, std::u16string_view path);
void UpdateFromDownload(ByteSpan image);

// Asks first.
void LeaveFlashUpdateUtility();
