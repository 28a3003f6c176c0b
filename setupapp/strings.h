// Texts that change while setup runs, kept under an id of an HII package list.
#pragma once

#include <string_view>

#include "platform/format.h"
#include "platform/uefi/hii.h"

// Stores the text, cut to 2047 characters, in every language of the package list.
EFI_STATUS SetHiiStringFormattedV(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                  std::u16string_view format, FormatArguments values);

template <typename... Values>
EFI_STATUS SetHiiStringFormatted(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                 std::u16string_view format, const Values&... values) {
  return SetHiiStringFormattedV(handle, id, format, PackArguments(values...));
}
