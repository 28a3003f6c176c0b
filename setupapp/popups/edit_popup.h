// The popup that asks for one line of text.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text.h"

// Waits for the entry, of at most `maximumLength` characters. Null when the user cancels.
WideString ShowEditBoxPopup(std::u16string_view title, std::u16string_view prompt,
                            std::u16string_view initialText, size_t maximumLength);
