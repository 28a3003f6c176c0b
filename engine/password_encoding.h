// The form in which passwords are stored.
#pragma once

#include <span>
#include <string_view>

#include "platform/bytes.h"
#include "platform/text.h"
#include "platform/uefi/base.h"

// Encodes a whole password field in place: the SHA-256 digest of its text in capitals, from the
// platform's cryptography driver, then zeros (a field of fewer than 32 bytes keeps the digest's
// first bytes). It cannot be turned back into the text. EFI_UNSUPPORTED when the platform has no
// such driver, or it fails: the field is then wiped, since clear text must not be stored instead.
EFI_STATUS EncodePassword(std::span<char16_t> password);

// The reversible scramble of earlier firmware, in place, letter case lost. Only to recognise a
// password that such firmware stored.
void ScrambleOldPassword(std::span<char16_t> password);

// `text` cut or padded with zeros to a field of `size` bytes. Null when memory is short.
SecretString FitToField(std::u16string_view text, size_t size);

// `text` as it is stored in a password field of `size` bytes: cut or padded to fit, then encoded
// by the board's hook. An empty text gives zeros, which stand for no password, and needs no hook.
EFI_STATUS EncodePasswordCopy(std::u16string_view text, size_t size, SecretString& field);

// How a field holds a password.
enum class PasswordForm {
  None,     // not this password
  Encoded,  // as it is stored now
  Plain,    // unencoded, in capitals
  Old,      // scrambled by earlier firmware
};

// Which form of `text` a field holds. Nothing matches a field of zeros.
PasswordForm FindPasswordForm(std::u16string_view text, ByteSpan field);

inline bool MatchesPasswordField(std::u16string_view text, ByteSpan field) {
  return FindPasswordForm(text, field) != PasswordForm::None;
}
