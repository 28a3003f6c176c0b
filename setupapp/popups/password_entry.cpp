#include "setupapp/popups/password_entry.h"

#include "engine/hdd_security.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/callback_value.h"
#include "engine/questions/callbacks.h"
#include "engine/variables/roles.h"
#include "post/password/access.h"

namespace {

bool IsDrivePassword(const SETUP_CONTROL& question) {
  return question.VariableIndex == kHddSecurityVariable;
}

// Letter case counts only for a password that is not kept encoded.
SecretString Normalized(const SETUP_CONTROL& question, std::u16string_view typed) {
  SecretString text = WideString::Copy(typed);
  if (IsEncodedPasswordControl(question)) UppercaseAsciiWide(text);
  return text;
}

bool IsCurrentPassword(const SETUP_CONTROL& question, std::u16string_view typed) {
  if (IsDrivePassword(question)) return !EFI_ERROR(CheckHddPasswordEntry(question, typed));
  if (!IsEncodedPasswordControl(question)) return SecretString{GetControlText(question)} == typed;
  return MatchesPasswordField(typed, SecretBytes{SnapshotQuestionValue(question)});
}

}  // namespace

bool IsPasswordStored(const SETUP_CONTROL& question) {
  if (IsDrivePassword(question)) return !EFI_ERROR(CheckHddPasswordEntry(question));
  if (!IsEncodedPasswordControl(question)) return !SecretString{GetControlText(question)}.empty();
  // Encoding may turn any one character into a zero. What cannot be read counts as set.
  const SecretBytes stored = SnapshotQuestionValue(question);
  return stored.empty() || !AllZero(stored);
}

PasswordVerdict CheckPasswordEntry(const SETUP_CONTROL& question, const PasswordEntry& entry) {
  if (IsPasswordStored(question)) {
    if (entry.Current.empty()) return PasswordVerdict::Rejected;
    if (!IsCurrentPassword(question, Normalized(question, entry.Current))) {
      return PasswordVerdict::WrongCurrentPassword;
    }
    if (entry.New.empty() && entry.Confirmation.empty() && !IsDrivePassword(question)) {
      return PasswordVerdict::ClearRequested;
    }
  }
  const SecretString password = Normalized(question, entry.New);
  const bool confirmed = password && password == Normalized(question, entry.Confirmation).view();
  const bool fits = password.size() >= GetQuestionMinimum(question.Question) &&
                    password.size() <= GetQuestionMaximum(question.Question);
  return confirmed && fits ? PasswordVerdict::Accepted : PasswordVerdict::Rejected;
}

EFI_STATUS StorePassword(const SETUP_CONTROL& question, std::u16string_view password) {
  const SecretString text = Normalized(question, password);
  if (!text) return EFI_OUT_OF_RESOURCES;
  const bool interactive = question.IsInteractive();
  if (interactive) SaveOldValueForCallback(&question);

  EFI_STATUS status = SetHddPasswordFromPage(question, text);
  if (status == EFI_UNSUPPORTED) status = SetControlText(question, text);
  if (IsDrivePassword(question)) RefreshHddPasswordState();
  if (!interactive || EFI_ERROR(status)) {
    SaveOldValueForCallback(nullptr);
    return status;
  }
  SetPendingCallbackText(&question, text);
  status = InvokeQuestionCallback(question, CallbackRequest::Change);
  SetPendingCallbackText(nullptr);
  return status == EFI_UNSUPPORTED ? EFI_SUCCESS : status;
}
