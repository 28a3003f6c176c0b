// Stand-ins for the firmware's two ways of opening a section. Both hand the data back as it is.
#pragma once

#include "platform/uefi/firmware_volume.h"

inline constexpr EFI_GUID kCheckedSectionGuid{
    0xFC1BCDB0, 0x7D31, 0x49AA, {0x93, 0x6A, 0xA4, 0x60, 0x0D, 0x9D, 0xD0, 0x83}};

// The extractor reports a section's attributes as its authentication status.
void InstallSectionServices();

// How often the extractor has been called.
inline int gExtractions = 0;
