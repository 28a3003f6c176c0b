// The fonts that the board keeps in its firmware volume.
#pragma once

#include "platform/uefi/base.h"

// For Property::Font. A text that names none gets the first of them that the board has.
inline constexpr EFI_GUID kTextFontGuid{
    0x10131007, 0x9EDD, 0x469F, {0xA0, 0x7A, 0x6D, 0x87, 0x5C, 0x1F, 0xF8, 0x5F}};
inline constexpr EFI_GUID kMonospacedFontGuid{
    0x5C617E2E, 0xB148, 0x41C2, {0xA6, 0xBA, 0x88, 0x6B, 0xC6, 0xA0, 0x94, 0x20}};
inline constexpr EFI_GUID kEuropeanFontGuid{
    0xF1D5B606, 0xABF8, 0x4DD1, {0x93, 0xF3, 0x16, 0x5E, 0xFB, 0x07, 0xC8, 0xA1}};

// A font that is missing or broken is left out.
void LoadFirmwareFonts();
void ReleaseFirmwareFonts();
