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

bool VerifyCurrentPassword(const SETUP_CONTROL& question, std::u16string_view password) {
  const SecretString normalized = NormalizePassword(question, password);
  const std::u16string_view typed = normalized;
  if (!normalized) return false;
  if (IsDrivePassword(question)) return !EFI_ERROR(CheckHddPasswordEntry(question, typed));
  if (!IsEncodedPasswordControl(question)) {
    const SecretString stored = GetControlText(question);
    return stored && stored == typed;
  }
  return MatchesPasswordField(typed, SecretBytes{SnapshotQuestionValue(question)});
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
