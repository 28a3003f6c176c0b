// Password fields as the stores hold them, worked out apart from the driver.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <string_view>

#include "tests/firmware/common.h"

// The form of the firmware before: SHA-256 of the text in capitals, then zeros. An empty text is a
// field of zeros.
firmware::Bytes DigestPasswordField(std::u16string_view text, size_t size = 40);

// The reversible form that earlier firmware stored.
firmware::Bytes OldPasswordField(std::u16string_view text, size_t size = 40);

// The present form, with this salt and number of rounds.
firmware::Bytes SaltedPasswordField(std::u16string_view text, std::span<const uint8_t, 12> salt,
                                    uint32_t iterations, size_t size = 40);

// Whether a field holds `text` in the present form, with the salt and rounds that it names.
bool HoldsSaltedPassword(std::span<const uint8_t> field, std::u16string_view text);

MATCHER_P(HoldsPassword, text, "holds the password in the present form") {
  return HoldsSaltedPassword(arg, text);
}
