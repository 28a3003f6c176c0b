// The pending values of variables, as drivers get and set them through the form browser: a
// configuration string of "OFFSET=...&WIDTH=...&VALUE=..." blocks.
#pragma once

#include <string_view>

#include "platform/text.h"
#include "platform/uefi/base.h"

// The cached buffer store that a driver means by a GUID and a name or, without a GUID, by the
// question that it is being called for.
EFI_STATUS FindBrowserVariable(const EFI_GUID* guid, const char16_t* name, uint32_t& index);

// The whole variable as one block; null without memory.
WideString GetPendingBlocks(uint32_t index);

// Applies every block, or none if one is malformed or does not lie inside the variable. A routing
// header in front of them is passed over.
EFI_STATUS SetPendingBlocks(uint32_t index, std::u16string_view blocks);
