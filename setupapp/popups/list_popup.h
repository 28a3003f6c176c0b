// The popup that has the user choose one of several texts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/protocols/post_services.h"
#include "platform/text.h"

// Waits for the choice. Nothing when the user leaves the list, or when there are no rows: that is
// shown as an error.
std::optional<size_t> RunListPopup(std::u16string_view title, std::u16string_view help,
                                   std::span<const WideString> rows);

// Stands in for ShowPostMenu of the POST services. EFI_UNSUPPORTED when nothing was chosen.
EFI_STATUS ShowListPopup(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help,
                         POST_MENU_ITEM* items, uint16_t itemCount, uint16_t* selection);
