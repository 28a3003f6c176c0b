// The form in which passwords are stored.
#pragma once

#include <span>
#include <string_view>

#include "platform/bytes.h"
#include "platform/text.h"

// Encodes a whole password field in place, padding included. Letter case is lost. It hides a
// password from a glance, not from someone who can read the flash chip.
void EncodePassword(std::span<char16_t> password);

// `text` cut or padded with zeros to a field of `size` bytes. Null when memory is short.
SecretString FitToField(std::u16string_view text, size_t size);

// `text` as it is stored in a password field of `size` bytes: cut or padded to fit, then encoded.
// An empty text gives zeros, which stand for no password. Null when memory is short.
SecretString EncodePasswordCopy(std::u16string_view text, size_t size);

// Whether `text` is the password in a field, which may also have been stored unencoded, in upper
// case. Nothing matches a field of zeros.
bool MatchesPasswordField(std::u16string_view text, ByteSpan field);
