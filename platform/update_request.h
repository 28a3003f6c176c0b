// The variable in which one boot asks the next to open the firmware update utility.
#pragma once

#include "platform/uefi/base.h"

// One byte, 1 while the request stands.
inline constexpr char16_t kEnterUpdateName[] = u"EnterVyUpdate";
inline constexpr EFI_GUID kEnterUpdateGuid{
    0x96569704, 0xFCF8, 0x4D11, {0x99, 0x72, 0x95, 0xC0, 0xE1, 0xFF, 0x65, 0xB7}};
