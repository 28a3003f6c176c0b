// Turns a forms package that the setup data does not describe into pages, controls and variables.
#pragma once

#include "engine/tables/records.h"

inline constexpr EFI_GUID kDriverHealthFormSetGuid{
    0xF22FC20C, 0x8CF4, 0x45EB, {0x8E, 0x06, 0xAD, 0x4E, 0x50, 0xB9, 0x5D, 0xD3}};

// A form takes the absent page that it had before, or that the setup data keeps for it, so no other
// page's id ever changes. EFI_SECURITY_VIOLATION for a form set that is not to be listed: one of a
// foreign class gets no pages, that of driver health gets hidden ones.
EFI_STATUS ParseFormPackage(EFI_HII_HANDLE handle, const Ref<IfrPackage>& package);
