#include "post/boot/menu_launch.h"

#include "engine/hii/strings.h"
#include "engine/post_message.h"
#include "engine/state.h"
#include "platform/scope.h"
#include "post/boot/launch.h"
#include "post/upcalls.h"
#include "resources/strings.h"

namespace {

// While a loader that the user chose in setup starts: setup tells of its failure in its own words.
constinit bool gSetupTellsFailures = false;

void Tell(Str title, Str text) {
  ShowNotice(FetchHiiString(title).c_str(), FetchHiiString(text).c_str());
}

void TellNothingStarted(EFI_STATUS status) {
  const bool refused = status == EFI_SECURITY_VIOLATION || status == EFI_ACCESS_DENIED;
  Tell(Str::WarningTitle, refused ? Str::SecureBootShellWarning : Str::NothingToLaunch);
}

}  // namespace

MenuLaunch::MenuLaunch(LoaderScreen& screen) : Screen_(screen) {
  if (!Withheld_.Succeeded()) {
    Tell(Str::NothingStartedTitle, Str::EditsStillHeldText);
    return;
  }
  // The loader gets the card to itself, and a PPPoE concentrator must not hold the account's
  // session for an update that is over.
  CloseFlashUpdateUtility();
  Screen_.Lend();
  Lent_ = true;
}

MenuLaunch::~MenuLaunch() {
  if (Lent_) Screen_.TakeBack();
}

bool SetupTellsLoadFailures() { return gSetupTellsFailures; }

EFI_STATUS BootChosenDevice(size_t index, LoaderScreen& screen) {
  const MenuLaunch launch{screen};
  if (!launch.MayStart()) return EFI_ABORTED;
  const ScopedValue told{gSetupTellsFailures, gPostState == PostState::InSetup};
  return BootDeviceByIndex(index, BootRequest::Chosen);
}

void LaunchChosenProgram(const SETUP_SPECIAL_CONTROL& record, LoaderScreen& screen) {
  const uint32_t started = CountStartedImages();
  EFI_STATUS status = EFI_SUCCESS;
  {
    const MenuLaunch launch{screen};
    if (!launch.MayStart()) return;
    const ScopedValue told{gSetupTellsFailures, gPostState == PostState::InSetup};
    status = BootNamedFile(record);
  }
  if (CountStartedImages() == started) TellNothingStarted(status);
}
