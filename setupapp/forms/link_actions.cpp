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

// A loader may have changed what the pages show.
void ShowPagesAgain() {
  RefreshMainPages();
  ShowReturnPage();
}

bool RunTypedAction(SETUP_CONTROL& link, SpecialType type, uint16_t index) {
  switch (type) {
    case SpecialType::BootOption:
      if (MayBootNow(LeaveTarget::BootDevice)) {
        BootChosenDevice(index, SetupLoaderScreen());
        ShowPagesAgain();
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
  LaunchChosenProgram(record, SetupLoaderScreen());
  ShowPagesAgain();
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
