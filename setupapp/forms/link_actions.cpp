#include "setupapp/forms/link_actions.h"

#include "engine/driver_health.h"
#include "engine/hdd_security.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/special_controls.h"
#include "engine/variables/cache.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_groups.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/exit_actions.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/run.h"

namespace {

template <std::invocable Launch>
EFI_STATUS BootFromSetup(Launch launch) {
  EFI_STATUS status = EFI_SUCCESS;
  {
    const BootAttemptScope attempt;
    status = launch();
  }
  RefreshMainPages();
  ShowReturnPage();
  return status;
}

void TellNothingStarted(EFI_STATUS status) {
  const bool refused = status == EFI_SECURITY_VIOLATION || status == EFI_ACCESS_DENIED;
  ShowNotice({Str::WarningTitle, refused ? Str::SecureBootShellWarning : Str::NothingToLaunch});
}

bool RunTypedAction(SETUP_CONTROL& link, SpecialType type, uint16_t index) {
  switch (type) {
    case SpecialType::BootOption:
      if (MayBootNow(LeaveTarget::BootDevice)) {
        BootFromSetup([index] { return BootDeviceByIndex(index); });
      }
      return true;
    case SpecialType::ExitAction:
      RunExitAction(static_cast<ExitAction>(index));
      return true;
    case SpecialType::DriverCallback:
      SendChangedCallback(link.HiiHandle, link.QuestionId, index);
      return false;
    case SpecialType::LegacyGroup:
      SelectLegacyGroup(index);
      PublishLegacyDeviceCount();
      return false;
    case SpecialType::DriveSecurity:
      SelectHddSecurityDrive(index);
      return false;
    case SpecialType::DriverHealth:
      UpdateDriverHealthCount(index);
      return false;
    case SpecialType::ControllerHealth:
      RepairHealthController(link, index);
      return false;
    default:
      return false;
  }
}

}  // namespace

void LaunchFile(const SETUP_SPECIAL_CONTROL& record) {
  if (!MayBootNow(LeaveTarget::Program)) return;
  const uint32_t started = CountStartedImages();
  const EFI_STATUS status = BootFromSetup([&] { return BootNamedFile(record); });
  if (CountStartedImages() == started) TellNothingStarted(status);
}

bool RunNodeAction(SETUP_CONTROL& link) {
  const auto special = FindSpecialControlRecord(link);
  if (!special) return false;
  const SETUP_SPECIAL_CONTROL& record = *special->Record;
  if (record.Has(kSpecialTypedAction)) return RunTypedAction(link, record.Type, special->Value);
  if (!record.Has(kSpecialBootsFile | kSpecialBootsByName)) return false;
  LaunchFile(record);
  return true;
}
