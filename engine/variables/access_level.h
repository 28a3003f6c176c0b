// The access level of this boot as the board's forms read it: the SystemAccess variable, which only
// mirrors the level that the password check gave and the driver holds.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kSystemAccessGuid{
    0xE770BB69, 0xBCB4, 0x4D04, {0x9E, 0x97, 0x23, 0xFF, 0x94, 0x56, 0xFE, 0xAC}};

// Writes SystemAccess, and its copy in the variable cache, from gAccessLevel: 1 under the user
// password, else 0. Any program may write the variable, so this runs whenever forms are shown.
EFI_STATUS PublishAccessLevel();

// The same for the cache's copy alone, which the forms' conditions test: after the cache was filled
// from the stores or from defaults, and before a judgement of what the user may change.
void MirrorAccessLevel();

// The same, after the store at `index` of the cache was read again, where that is SystemAccess.
void MirrorAccessLevelInto(uint32_t index);
