#include "setupapp/popups/password_entry.h"

#include "engine/ifr/accessors.h"

PasswordVerdict CheckPasswordEntry(const SETUP_CONTROL& question, const PasswordEntry& entry) {
  if (IsPasswordStored(question)) {
    if (entry.Current.empty()) return PasswordVerdict::Rejected;
    switch (CompareWithCurrentPassword(question, entry.Current)) {
      case CurrentPasswordCheck::Right:
        break;
      case CurrentPasswordCheck::Wrong:
        return PasswordVerdict::WrongCurrentPassword;
      case CurrentPasswordCheck::Uncheckable:
        return PasswordVerdict::CurrentPasswordUncheckable;
      case CurrentPasswordCheck::Damaged:
        return PasswordVerdict::CurrentPasswordDamaged;
    }
    if (entry.New.empty() && entry.Confirmation.empty() && !IsDrivePassword(question)) {
      return PasswordVerdict::ClearRequested;
    }
  }
  const SecretString password = NormalizePassword(question, entry.New);
  const bool confirmed =
      password && password == NormalizePassword(question, entry.Confirmation).view();
  const bool fits = password.size() >= GetQuestionMinimum(question.Question) &&
                    password.size() <= GetQuestionMaximum(question.Question);
  return confirmed && fits ? PasswordVerdict::Accepted : PasswordVerdict::Rejected;
}
