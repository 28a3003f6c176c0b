#include "textui/app/special_actions.h"

#include <bit>

#include "engine/driver_health.h"
#include "engine/hdd_security.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/special_controls.h"
#include "engine/state.h"
#include "engine/variables/cache.h"
#include "engine/variables/changes.h"
#include "platform/services.h"
#include "textui/app/application.h"
#include "textui/colors.h"
#include "textui/upcalls.h"

namespace {

// The rule of every boot from setup. Where settings wait for a reset, offers to save them; the
// application ends then, for the reset.
bool MayBootNow(TM_APPLICATION& application, LeaveTarget target) {
  const LeaveVerdict verdict = JudgeLeavingMenus(target);
  if (verdict == LeaveVerdict::SaveFirst && SaveConfiguration()) application.RequestExit();
  return verdict == LeaveVerdict::Go;
}

// The console, lent to what is booted.
class TextScreen final : public LoaderScreen {
 public:
  explicit TextScreen(TM_APPLICATION& application) : Application_(application) {}

  void Lend() override {
    if (auto* console = gST->ConOut) {
      console->Reset(console, false);
      console->SetAttribute(console, kHighlightAttribute);
      console->ClearScreen(console);
    }
  }
  // The page comes back at once, under any message of how the launch went.
  void TakeBack() override {
    Application_.RestoreConsole();
    Application_.Paint();
  }

 private:
  TM_APPLICATION& Application_;
};

bool LaunchFile(TM_APPLICATION& application, const SETUP_SPECIAL_CONTROL& record) {
  if (!MayBootNow(application, LeaveTarget::Program)) return gChangesPending;
  TextScreen screen{application};
  LaunchChosenProgram(record, screen);
  return true;
}

bool RunTypedAction(TM_APPLICATION& application, SETUP_CONTROL& control,
                    const SpecialControl& special) {
  const uint16_t value = special.Value;
  switch (special.Record->Type) {
    case SpecialType::BootOption:
      if (MayBootNow(application, LeaveTarget::BootDevice)) {
        TextScreen screen{application};
        BootChosenDevice(value, screen);
      }
      return true;
    case SpecialType::ExitAction:
      application.RunExitAction(value);
      return true;
    case SpecialType::DriverCallback:
      SendChangedCallback(control.HiiHandle, value, std::bit_cast<uintptr_t>(special.Record));
      return false;
    case SpecialType::LegacyGroup:
      SelectLegacyGroup(value);
      PublishLegacyDeviceCount();
      return false;
    case SpecialType::DriveSecurity:
      SelectHddSecurityDrive(value);
      return false;
    case SpecialType::DriverHealth:
      UpdateDriverHealthCount(value);
      return false;
    case SpecialType::ControllerHealth:
      RepairHealthController(control, value);
      return false;
    default:
      return false;
  }
}

}  // namespace

bool RunSpecialControlAction(SETUP_CONTROL& control) {
  const auto special = FindSpecialControlRecord(control);
  if (!special || !gTextApplication) return false;
  const SETUP_SPECIAL_CONTROL& record = *special->Record;
  if (record.Has(kSpecialTypedAction)) return RunTypedAction(*gTextApplication, control, *special);
  return record.Has(kSpecialBootsFile | kSpecialBootsByName) &&
         LaunchFile(*gTextApplication, record);
}
