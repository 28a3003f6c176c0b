// The names under which legacy devices are listed.
#pragma once

#include "platform/text.h"
#include "post/boot/legacy_groups.h"

// At most 50 characters: the device's own name, or how it is attached, and then its size.
WideString NameLegacyDevice(const BbsInfo& bbs, uint16_t index);
