// The variables in which a board keeps its default settings, each as a whole NVRAM store image.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kDefaultImagesGuid = {
    0x4599D26F, 0x1A11, 0x49B8, {0xB9, 0x1F, 0x85, 0x87, 0x45, 0xCF, 0xF8, 0x24}};
inline constexpr char16_t kStandardDefaultsName[] = u"StdDefaults";
inline constexpr char16_t kManufacturingDefaultsName[] = u"MfgDefaults";
