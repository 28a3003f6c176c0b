#include "engine/questions/passwords.h"

#include "engine/hdd_security.h"
#include "engine/password_encoding.h"
#include "engine/questions/callback_value.h"
#include "engine/questions/callbacks.h"
#include "engine/variables/roles.h"

bool IsDrivePassword(const SETUP_CONTROL& question) {
  return question.VariableIndex == kHddSecurityVariable;
}

SecretString NormalizePassword(const SETUP_CONTROL& question, std::u16string_view typed) {
  SecretString text = WideString::Copy(typed);
  if (IsEncodedPasswordControl(question)) UppercaseAsciiWide(text);
  return text;
}

CurrentPasswordCheck CompareWithCurrentPassword(const SETUP_CONTROL& question,
                                                std::u16string_view password) {
  using enum CurrentPasswordCheck;
  const SecretString normalized = NormalizePassword(question, password);
  const std::u16string_view typed = normalized;
  if (!normalized) return Wrong;
  if (IsDrivePassword(question)) {
    return EFI_ERROR(CheckHddPasswordEntry(question, typed)) ? Wrong : Right;
  }
  if (!IsEncodedPasswordControl(question)) {
    const SecretString stored = GetControlText(question);
    return stored && stored == typed ? Right : Wrong;
  }
  const PasswordForm form = FindPasswordForm(typed, SecretBytes{SnapshotQuestionValue(question)});
  if (form == PasswordForm::Uncheckable) return Uncheckable;
  if (form == PasswordForm::Damaged) return Damaged;
  return IsMatch(form) ? Right : Wrong;
}

bool IsPasswordStored(const SETUP_CONTROL& question) {
  if (IsDrivePassword(question)) return !EFI_ERROR(CheckHddPasswordEntry(question));
  if (!IsEncodedPasswordControl(question)) return !SecretString{GetControlText(question)}.empty();
  // A digest may begin with a zero, so the whole field counts. What cannot be read counts as set.
  const SecretBytes stored = SnapshotQuestionValue(question);
  return stored.empty() || !AllZero(stored);
}

EFI_STATUS StorePassword(const SETUP_CONTROL& question, std::u16string_view password) {
  const SecretString text = NormalizePassword(question, password);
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
