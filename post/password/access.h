// The two passwords of the machine, and the level of access that they grant.
#pragma once

#include <string_view>

#include "engine/state.h"
#include "platform/bytes.h"
#include "platform/text.h"
#include "platform/uefi/base.h"

// The user password guards POST. The administrator password guards setup.
struct InstalledPasswords {
  bool User = false;
  bool Administrator = false;
};

InstalledPasswords GetPasswordsInstalled();

// `text` as it is stored in a password field of `size` bytes: cut or padded to fit, then encoded.
// An empty text gives zeros, which stand for no password. Null when memory is short.
SecretString EncodePasswordCopy(std::u16string_view text, size_t size);

// Whether `text` is the password in a field, which may also have been stored unencoded, in upper
// case. Nothing matches a field of zeros.
bool MatchesPasswordField(std::u16string_view text, ByteSpan field);

// The level that typing `text` earns.
AccessLevel MatchPassword(std::u16string_view text);

// Sets gAccessLevel, and publishes it for the forms.
EFI_STATUS SetSystemAccess(AccessLevel level);

// These ask for a password where one is due, once in a boot. After three wrong entries they do not
// return. The first tells whether it asked.
bool CheckPasswordAtPost();
void CheckPasswordAtSetupEntry();
