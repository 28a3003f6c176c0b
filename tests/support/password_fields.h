// Password fields as the stores hold them, worked out apart from the driver.
#pragma once

#include <string_view>

#include "tests/firmware/common.h"

// The form that the driver stores: SHA-256 of the text in capitals, then zeros. An empty text is
// a field of zeros.
firmware::Bytes HashedPasswordField(std::u16string_view text, size_t size = 40);

// The reversible form that earlier firmware stored.
firmware::Bytes OldPasswordField(std::u16string_view text, size_t size = 40);
