#include "post/password/prompt.h"

#include "engine/hii/strings.h"
#include "engine/variables/roles.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_announcements.h"
#include "post/password/access.h"
#include "post/password/password_box.h"
#include "post/status_codes.h"
#include "resources/strings.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

namespace {

constexpr size_t kFieldWidth = ENGINE_SETTINGS::kPasswordLength;

// Wide enough for the field and for every word on it.
size_t BoxWidth() {
  size_t width = kFieldWidth;
  for (const Str message : {Str::InvalidPassword, Str::PasswordUncheckable, Str::PasswordDamaged}) {
    width = std::max(width, TextColumns(FetchHiiString(message)));
  }
  return width;
}

// Why a try opened nothing, in the box's words.
Str ReasonFor(PasswordForm fault) {
  switch (fault) {
    case PasswordForm::Damaged:
      return Str::PasswordDamaged;
    case PasswordForm::Uncheckable:
      return Str::PasswordUncheckable;
    default:
      return Str::InvalidPassword;
  }
}

// After the last try the box says that the machine is halted, with the reason beneath.
void Refuse(const PasswordMatch& match, uint64_t triesLeft, size_t width, PasswordField& field) {
  const Str reason = ReasonFor(match.Fault);
  if (match.Fault == PasswordForm::Damaged) ReportError(BootError::PasswordDamaged);
  if (match.Fault == PasswordForm::Uncheckable) ReportError(BootError::PasswordUncheckable);
  if (triesLeft > 0) {
    ShowPasswordStatus(width, reason, field, Acknowledge::WithEnter);
    return;
  }
  field = DrawPasswordBox(static_cast<EFI_STRING_ID>(Str::PasswordHalted), width);
  ShowPasswordStatus(width, reason, field, Acknowledge::No);
}

AccessLevel AskUntilRight(uint64_t tries) {
  const size_t width = BoxWidth();
  PasswordField field = DrawPasswordBox(static_cast<EFI_STRING_ID>(Str::EnterPassword), width);
  TypedPassword typed{kFieldWidth};
  while (tries > 0) {
    if (ReadMaskedInput(typed, field) == EFI_ABORTED) continue;
    const PasswordMatch match = MatchPassword(typed.Text());
    if (match.Level != AccessLevel::NotGranted) return match.Level;
    Refuse(match, --tries, width, field);
  }
  return AccessLevel::NotGranted;
}

void Grant(AccessLevel level) {
  ClearScreen();
  FlushScreenBuffer();
  SetSystemAccess(level);
  NotifyProtocolListeners(level == AccessLevel::Full ? kFullAccessGrantedGuid
                                                     : kRestrictedAccessGrantedGuid);
}

}  // namespace

AccessLevel PromptPassword(uint64_t tries) {
  NotifyProtocolListeners(kPasswordPromptStartedGuid);
  ReportProgress(BootProgress::VerifyingPassword);
  PrepareKeyboardForPassword();
  const auto saved = SaveScreenBuffer();

  const AccessLevel level = AskUntilRight(tries);
  if (level != AccessLevel::NotGranted) {
    Grant(level);
  } else {
    NotifyProtocolListeners(kPasswordRefusedGuid);
    ReportError(BootError::InvalidPassword);
  }

  NotifyProtocolListeners(kPasswordPromptEndedGuid);
  // Not flushed: the POST screen comes back when it is next drawn, and a refusal stays on view.
  if (saved) *gScreen = *saved;
  return level;
}
