// Asks for the passwords of locked drives.
#include "engine/hdd_security.h"
#include "engine/hii/strings.h"
#include "engine/upcalls.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"
#include "post/logo/video_mode.h"
#include "post/password/password_box.h"
#include "post/status_codes.h"
#include "resources/strings.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

namespace {

// After five wrong passwords a drive takes no more until its power is cycled.
constexpr size_t kUserAttempts = 3;
constexpr size_t kAllAttempts = 5;

class DrivePrompt {
 public:
  explicit DrivePrompt(HDD_DRIVE_RECORD& drive) : Drive_(drive) {}

  void Run() {
    OpenBox({Str::EnterUserPassword, Str::EscForMasterPassword, Str::HddIsLocked});
    Result result = Ask(HddPasswordKind::User);
    const bool hasMaster =
        (GetHddPasswordFlags(Drive_).value_or(0) & kHddMasterPasswordUsable) != 0;
    if (result == Result::StillLocked && hasMaster) {
      OpenBox({Str::EnterMasterPassword, Str::HddIsLocked});
      result = Ask(HddPasswordKind::Master);
    }

    if (result == Result::Expired) {
      OpenBox({Str::HddPowerOff});
      Tell(Str::HddPowerOff);
    } else if (result == Result::StillLocked) {
      Tell(Str::HddIsLocked);
      ReportError(BootError::InvalidDrivePassword);
    }
  }

 private:
  enum class Result : uint8_t { Unlocked, StillLocked, Expired };

  // Wide enough for the field and for each of `texts`.
  void OpenBox(std::initializer_list<Str> texts) {
    size_t width = kHddPasswordLength;
    for (const Str text : texts) width = std::max(width, TextColumns(FetchHiiString(text)));
    ClearScreenBuffer();
    Field_ = DrawPasswordBox(Drive_.LabelId, width);
  }

  void Tell(Str message) const {
    ShowPasswordStatus(kHddPasswordLength, message, Field_, Acknowledge::WithEnter);
  }

  void Caption(size_t row, Str text) const {
    ShowPasswordStatus(kHddPasswordLength, text, {Field_.Column, row}, Acknowledge::No);
  }

  Result Ask(HddPasswordKind kind) {
    const bool isUser = kind == HddPasswordKind::User;
    TypedPassword typed{kHddPasswordLength};
    while (Attempts_ < (isUser ? kUserAttempts : kAllAttempts)) {
      if ((GetHddSecurityStatus(Drive_).value_or(0) & kHddSecurityCountExpired) != 0) {
        return Result::Expired;
      }
      Caption(Field_.Row - 1, isUser ? Str::EnterUserPassword : Str::EnterMasterPassword);
      if (isUser) Caption(Field_.Row + 1, Str::EscForMasterPassword);
      if (ReadMaskedInput(typed, Field_) == EFI_ABORTED) break;
      if (!EFI_ERROR(UnlockHddPassword(typed.Text(), Drive_, kind))) return Result::Unlocked;
      if (++Attempts_ < kAllAttempts) Tell(Str::InvalidPassword);
    }
    return Result::StillLocked;
  }

  HDD_DRIVE_RECORD& Drive_;
  PasswordField Field_;
  size_t Attempts_ = 0;
};

void PromptHddPassword(HDD_DRIVE_RECORD& drive) {
  PrepareKeyboardForPassword();
  NotifyProtocolListeners(kHddPromptStartedGuid);
  DrivePrompt{drive}.Run();
  NotifyProtocolListeners(kHddPromptEndedGuid);
  ClearScreen();
}

}  // namespace

void PromptLockedHddPasswords() {
  if (gHddSecurityFrozen) return;
  const Picture logo = SaveGraphicsScreen();
  const auto text = SaveScreenBuffer();
  for (HDD_DRIVE_RECORD& drive : EnumerateHddSecurityDrives()) {
    if (!NeedsHddPassword(drive)) continue;
    drive.Prompted = true;
    PromptHddPassword(drive);
  }
  if (text) *gScreen = *text;
  RestoreGraphicsScreen(logo);
}
