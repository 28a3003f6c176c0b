// The form in which passwords are stored, and the older forms that still open the machine.
#pragma once

#include <span>
#include <string_view>

#include "platform/bytes.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/uefi/base.h"

// The end of a field in the present form. Before it come as many bytes of the key that PBKDF2 with
// HMAC-SHA256 derives from the text in capitals: 24 of a field of 20 characters.
struct [[gnu::packed]] SALTED_PASSWORD_TAIL {
  static constexpr uint16_t kMark = 0xFDD1;  // a noncharacter: no keyboard types it
  static constexpr uint32_t kIterationUnit = 1024;

  uint8_t Salt[12];
  uint16_t Iterations;  // in units of kIterationUnit
  uint16_t Mark;
};
static_assert(sizeof(SALTED_PASSWORD_TAIL) == 16);

// The least of the derived key that a field must hold.
constexpr size_t kMinSaltedKey = 16;

// The rounds that a field may name, in units, around the board's own number: room for a field that
// the board stored before its setting changed, and none for one that names no rounds or minutes of
// them. A field outside the bound is damaged, and is neither checked nor opens anything.
struct PasswordRoundsBound {
  static constexpr uint32_t kLeeway = 4;
  static constexpr uint32_t kBoard =
      (kPasswordIterations + SALTED_PASSWORD_TAIL::kIterationUnit - 1) /
      SALTED_PASSWORD_TAIL::kIterationUnit;
  static_assert(kBoard > 0 && kBoard <= UINT16_MAX, "PASSWORD_ITERATIONS is out of range");
  static constexpr uint32_t kFewest = kBoard > kLeeway ? kBoard / kLeeway : 1;
  static constexpr uint32_t kMost = kBoard < UINT16_MAX / kLeeway ? kBoard * kLeeway : UINT16_MAX;
};

// Whether a field is of the present form.
bool IsSaltedPasswordField(ByteSpan field);

// The default of HOOK_ENCODE_PASSWORD. Encodes the text of a whole password field in place: in the
// form that `like`, the stored field it is to be checked against, holds; or, where `like` is
// empty, with a new salt (from the platform's generator where it has one) and the board's number
// of rounds. EFI_NOT_FOUND when `like` is not of the present form, EFI_COMPROMISED_DATA when it
// names rounds outside the bound, EFI_BAD_BUFFER_SIZE for a field too small for the form,
// EFI_OUT_OF_RESOURCES without memory, and EFI_UNSUPPORTED only when the board has no hashing
// service or it fails. On any error the field is wiped, since clear text must not be stored in its
// place.
EFI_STATUS EncodePassword(std::span<char16_t> password, ByteSpan like);

// The reversible scramble of earlier firmware, in place, letter case lost. Only to recognise a
// password that such firmware stored.
void ScrambleOldPassword(std::span<char16_t> password);

// `text` cut or padded with zeros to a field of `size` bytes. Null when memory is short.
SecretString FitToField(std::u16string_view text, size_t size);

// `text` as it is to be stored in a password field of `size` bytes: cut or padded to fit, then
// encoded by the board's hook. An empty text gives zeros, which stand for no password, and needs
// no hook. On an error `field` is null.
EFI_STATUS EncodePasswordCopy(std::u16string_view text, size_t size, SecretString& field);

// How a field holds a password.
enum class PasswordForm {
  None,         // not this password
  Encoded,      // as it is stored now
  Digest,       // SHA-256 of the capitals, without salt, as the firmware before stored it
  Plain,        // unencoded, in capitals
  Old,          // scrambled by earlier firmware
  Uncheckable,  // held in a form that needs the board's hashing service, which is missing or fails
  Damaged,      // of the present form, but naming rounds outside the bound: nothing opens it
};

// Which form of `text` a field holds. Nothing matches a field of zeros. The older forms are tried
// only on a field that is not of the present form, and hold only what a keyboard types at POST.
PasswordForm FindPasswordForm(std::u16string_view text, ByteSpan field);

// Whether the text of a form opens what the field guards.
constexpr bool IsMatch(PasswordForm form) {
  return form != PasswordForm::None && form != PasswordForm::Uncheckable &&
         form != PasswordForm::Damaged;
}

inline bool MatchesPasswordField(std::u16string_view text, ByteSpan field) {
  return IsMatch(FindPasswordForm(text, field));
}

// Whether a form is one to store anew once its text is at hand.
constexpr bool IsOlderPasswordForm(PasswordForm form) {
  return form == PasswordForm::Digest || form == PasswordForm::Plain || form == PasswordForm::Old;
}
