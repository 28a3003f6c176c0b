#include "post/password/access.h"

#include "engine/questions/callback_value.h"
#include "engine/variables/access_level.h"
#include "engine/variables/cache.h"
#include "platform/event.h"
#include "platform/uefi/console.h"
#include "platform/variable.h"
#include "post/password/prompt.h"
#include "post/screen/post_screen.h"
#include "post/services/override.h"

namespace {

constexpr uint64_t kTries = 3;

// Only a reset gets the machine out of this. The keys are read so that the keyboard does not jam.
[[noreturn]] void Halt() {
  for (;;) {
    if (auto* keyboard = gST->ConIn) {
      size_t index = 0;
      EFI_INPUT_KEY key{};
      gBS->WaitForEvent(1, &keyboard->WaitForKey, &index);
      keyboard->ReadKeyStroke(keyboard, &key);
    }
    DelayMilliseconds(1);
  }
}

void DemandPassword(PasswordOccasion occasion) {
  if (auto* override = ShareEngineDataWithOverride()) {
    uint64_t tries = kTries;
    SetSystemAccess(static_cast<AccessLevel>(override->CheckPassword(occasion, &tries, 0)));
  } else {
    PromptPassword(kTries);
  }
  if (gAccessLevel == AccessLevel::NotGranted) Halt();
}

// Stores a password that a field holds in an older form in the present one, now that its text is
// at hand. The cache follows unless it holds an edit of its own. Nothing changes where the board
// cannot encode it.
void RenewPasswordField(std::u16string_view text, size_t offset, ByteSpan old) {
  SecretString field;
  if (EFI_ERROR(EncodePasswordCopy(text, old.size(), field))) return;
  SecretBytes stored{ReadVariableByIndex(kEngineSettingsVariable)};
  if (stored.size() != sizeof(ENGINE_SETTINGS)) return;
  const MutableByteSpan storedField = MutableByteSpan{stored}.subspan(offset, old.size());
  if (!SameBytes(storedField, old)) return;
  CopyBytes(storedField, AsBytes(field));
  if (EFI_ERROR(WriteStoreByIndex(kEngineSettingsVariable, stored))) return;
  const MutableByteSpan cached = CachedVariable(kEngineSettingsVariable);
  if (cached.size() == sizeof(ENGINE_SETTINGS) &&
      SameBytes(cached.subspan(offset, old.size()), old))
    CopyBytes(cached.subspan(offset), AsBytes(field));
}

PasswordForm MatchField(std::u16string_view text, const ENGINE_SETTINGS& settings, size_t offset) {
  const ByteSpan field = BytesOf(settings).subspan(offset, sizeof(settings.UserPassword));
  const PasswordForm form = FindPasswordForm(text, field);
  if (IsOlderPasswordForm(form)) RenewPasswordField(text, offset, field);
  return form;
}

// A damaged field is named before a board that cannot check one: the board cannot mend it.
PasswordForm FaultOf(PasswordForm administrator, PasswordForm user) {
  for (const PasswordForm fault : {PasswordForm::Damaged, PasswordForm::Uncheckable}) {
    if (administrator == fault || user == fault) return fault;
  }
  return PasswordForm::None;
}

}  // namespace

InstalledPasswords GetPasswordsInstalled() {
  const auto settings = ReadEngineSettings(SettingsSize::Exactly);
  if (!settings) return {};
  return {!AllZero(settings->UserPassword), !AllZero(settings->AdministratorPassword)};
}

bool MayChooseBootDevice() {
  const InstalledPasswords installed = GetPasswordsInstalled();
  return !installed.User || (installed.Administrator && gAccessLevel == AccessLevel::Full);
}

bool MayRequestBootMenu() {
  return MayChooseBootDevice() ||
         (gAccessLevel == AccessLevel::NotGranted && GetPasswordsInstalled().Administrator);
}

PasswordMatch MatchPassword(std::u16string_view text) {
  const auto settings = ReadEngineSettings(SettingsSize::Exactly);
  if (!settings) return {};
  constexpr size_t kUser = offsetof(ENGINE_SETTINGS, UserPassword);
  constexpr size_t kAdministrator = offsetof(ENGINE_SETTINGS, AdministratorPassword);
  const PasswordForm administrator = MatchField(text, *settings, kAdministrator);
  if (IsMatch(administrator)) return {AccessLevel::Full};
  const PasswordForm user = MatchField(text, *settings, kUser);
  if (!IsMatch(user)) return {AccessLevel::NotGranted, FaultOf(administrator, user)};
  return {AllZero(settings->AdministratorPassword) ? AccessLevel::Full : AccessLevel::Restricted};
}

EFI_STATUS SetSystemAccess(AccessLevel level) {
  gAccessLevel = level;
  if (level == AccessLevel::NotGranted) return EFI_SUCCESS;
  return PublishAccessLevel();
}

bool CheckPasswordAtPost() {
  if (gAccessLevel != AccessLevel::NotGranted || !GetPasswordsInstalled().User) return false;
  DemandPassword(PasswordOccasion::Post);
  return true;
}

void CheckPasswordAtSetupEntry() {
  if (gAccessLevel != AccessLevel::NotGranted) return;
  if (GetPasswordsInstalled().Administrator) {
    DemandPassword(PasswordOccasion::SetupEntry);
  } else {
    SetSystemAccess(AccessLevel::Full);
  }
}
