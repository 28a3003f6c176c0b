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

AccessLevel AskUntilRight(uint64_t tries) {
  const size_t width = std::max(kFieldWidth, TextColumns(FetchHiiString(Str::InvalidPassword)));
  const PasswordField field =
      DrawPasswordBox(static_cast<EFI_STRING_ID>(Str::EnterPassword), width);
  TypedPassword typed{kFieldWidth};
  while (tries > 0) {
    if (ReadMaskedInput(typed, field) == EFI_ABORTED) continue;
    const AccessLevel level = MatchPassword(typed.Text());
    if (level != AccessLevel::NotGranted) return level;
    ShowPasswordStatus(kFieldWidth, Str::InvalidPassword, field,
                       --tries > 0 ? Acknowledge::WithEnter : Acknowledge::No);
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
