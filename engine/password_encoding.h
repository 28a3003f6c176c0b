// The form in which passwords are stored.
#pragma once

#include <span>

// Encodes a whole password field in place, padding included. Letter case is lost. It hides a
// password from a glance, not from someone who can read the flash chip.
void EncodePassword(std::span<char16_t> password);
