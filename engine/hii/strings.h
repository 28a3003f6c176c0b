// Reading and writing the strings of HII package lists.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text.h"
#include "platform/uefi/hii.h"

enum class Str : uint16_t;

// The id of no string, and the result of a write that failed.
inline constexpr EFI_STRING_ID kNoStringId = 0xFFFF;

// The package list of the driver's own strings.
inline constinit EFI_HII_HANDLE gModuleHiiHandle = nullptr;

// A string in `language`, or else in the platform language, English or whichever language has it.
// Null when none has. A handle of all ones stands for gModuleHiiHandle.
WideString FetchHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language = {});
WideString FetchHiiString(Str id, std::string_view language = {});
// The same after reading PlatformLang afresh.
WideString GetHiiStringCurrentLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id);

// Replaces a string, or adds one when `id` is 0, in the package's best match for `language`.
// Returns the id or kNoStringId.
EFI_STRING_ID SetHiiStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                     std::string_view language, std::u16string_view text);
// The same in every language of gLanguageList that the package has.
EFI_STRING_ID NewStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                    std::u16string_view text);
// Adds a string that reads the same in every language. Returns its id or kNoStringId.
EFI_STRING_ID AddStringAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text);
