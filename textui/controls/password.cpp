#include "textui/controls/password.h"

#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/passwords.h"
#include "resources/strings.h"
#include "textui/controls/value_row.h"
#include "textui/dialogs/edit_popup.h"
#include "textui/dialogs/engine_messages.h"

namespace {

void ShowInvalidPassword() {
  RunMessageBox(GetEngineMessage(EngineMessage::InvalidPassword), MessageBoxType::Ok);
}

// Unsupported: the board cannot encode it, and clear text is not stored in its place.
void ShowStoreFailure(EFI_STATUS status) {
  if (!EFI_ERROR(status)) return;
  if (status != EFI_UNSUPPORTED) return ShowInvalidPassword();
  RunMessageBox(GetEngineMessage(EngineMessage::PasswordNotStored), MessageBoxType::Ok);
}

bool ConfirmClearing() {
  return RunMessageBox(GetEngineMessage(EngineMessage::ClearOldPassword), MessageBoxType::YesNo) ==
         kMessageBoxAccepted;
}

}  // namespace

EFI_STATUS TM_PASSWORD::Activate() {
  if (!CheckCurrentPassword()) return EFI_SUCCESS;
  if (const SecretString password = AskForNewPassword()) {
    ShowStoreFailure(StorePassword(Control, password));
  }
  return EFI_SUCCESS;
}

bool TM_PASSWORD::CheckCurrentPassword() const {
  if (!IsPasswordStored(Control)) return true;
  const SecretString typed = AskPasswordText(Str::EnterCurrentPassword);
  if (!typed) return false;
  switch (CompareWithCurrentPassword(Control, typed)) {
    case CurrentPasswordCheck::Right:
      return true;
    case CurrentPasswordCheck::Wrong:
      ShowInvalidPassword();
      break;
    case CurrentPasswordCheck::Uncheckable:
      RunMessageBox(GetEngineMessage(EngineMessage::PasswordUncheckable), MessageBoxType::Ok);
      break;
    case CurrentPasswordCheck::Damaged:
      RunMessageBox(GetEngineMessage(EngineMessage::PasswordDamaged), MessageBoxType::Ok);
      break;
  }
  return false;
}

SecretString TM_PASSWORD::AskForNewPassword() const {
  while (SecretString password = AskPasswordText(Str::CreateNewPassword)) {
    if (!password.empty() || IsDrivePassword(Control)) return Confirmed(std::move(password));
    if (!IsPasswordStored(Control)) {
      ShowInvalidPassword();
      break;
    }
    if (ConfirmClearing()) return password;
  }
  return {};
}

SecretString TM_PASSWORD::Confirmed(SecretString password) const {
  if (!password.empty() && password.size() < GetQuestionMinimum(Control.Question)) {
    ShowInvalidRange();
    return {};
  }
  const SecretString confirmation = AskPasswordText(Str::ConfirmNewPassword);
  if (!confirmation) return {};
  if (confirmation == password.view()) return password;
  ShowInvalidPassword();
  return {};
}

SecretString TM_PASSWORD::AskPasswordText(Str title) const {
  auto popup = FitLayoutAndMake<TM_EDIT_POPUP>();
  popup.SetMasked(true);
  if (EFI_ERROR(popup.InitWithTitle(FetchHiiString(title), GetQuestionMaximum(Control.Question))) ||
      !RunEditPopup(popup)) {
    return {};
  }
  return NormalizePassword(Control, popup.Text());
}
