// The two passwords of the machine, and the level of access that they grant.
#pragma once

#include <string_view>

#include "engine/password_encoding.h"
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

// Whoever knows only the user password may boot, but not from a device of their own choosing: at
// start-up from the boot menu, nor from setup's lists of devices. Where the user password is set,
// only a level that a check has granted chooses one.
bool MayChooseBootDevice();

// Whether a request for the boot menu is heard: where the rule above lets a device be chosen, and
// also where no check has been made yet and the administrator password is set, since the menu asks
// for that password on its way in and then holds to the rule above. Only then may hearing differ
// from choosing; with the user password alone nobody may choose, and nothing is heard.
bool MayRequestBootMenu();

// What typing a password earns.
struct PasswordMatch {
  AccessLevel Level = AccessLevel::NotGranted;
  // Why nothing, where a field that may hold it cannot be checked: Damaged, or Uncheckable on this
  // board. None where the text is simply wrong.
  PasswordForm Fault = PasswordForm::None;
};

PasswordMatch MatchPassword(std::u16string_view text);

// Sets gAccessLevel, and publishes it for the forms.
EFI_STATUS SetSystemAccess(AccessLevel level);

// These ask for a password where one is due, once in a boot. After three wrong entries they do not
// return. The first tells whether it asked.
bool CheckPasswordAtPost();
void CheckPasswordAtSetupEntry();
