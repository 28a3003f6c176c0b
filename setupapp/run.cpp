#include "setupapp/run.h"

#include "engine/cleanup.h"
#include "engine/hooks.h"
#include "engine/questions/taken_values.h"
#include "engine/state.h"
#include "engine/status_code.h"
#include "gui/application.h"
#include "gui/loop.h"
#include "gui/pointer_reader.h"
#include "gui/root_element.h"
#include "platform/hob.h"
#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_announcements.h"
#include "platform/scope.h"
#include "platform/uefi/console.h"
#include "platform/update_request.h"
#include "platform/variable.h"
#include "post/flow/post_flow.h"
#include "post/services/post_services.h"
#include "post/status_codes.h"
#include "post/upcalls.h"
#include "setupapp/display.h"
#include "setupapp/fonts.h"
#include "setupapp/main_pages.h"
#include "setupapp/model/layout.h"
#include "setupapp/pages/boot_menu.h"
#include "setupapp/pages/boot_pages.h"
#include "setupapp/pages/change_log.h"
#include "setupapp/pages/favourites.h"
#include "setupapp/pages/front_page.h"
#include "setupapp/pages/popup_window.h"
#include "setupapp/popups/list_popup.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/popups/progress_popup.h"
#include "setupapp/theme.h"
#include "setupapp/upcalls.h"
#include "textui/version_strings.h"

namespace {

constexpr LAYOUT_RECORD kRootLayout[] = {Root(kUnnamed, theme::kPage)};

constinit bool gSetupEntryBegun = false;
// The mode that the run's frame was made for.
constinit uint32_t gSetupVideoMode = 0;

// Without such a mode the current one stays, and the pages are scaled to it.
void SetGop1024Mode(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop) {
  for (uint32_t mode = 0;; ++mode) {
    PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
    size_t size = 0;
    if (EFI_ERROR(gop.QueryMode(&gop, mode, &size, OutPtr(info)))) return;
    if (info->HorizontalResolution != kDesignWidth) continue;
    gop.SetMode(&gop, mode);
    return;
  }
}

void StartPointer(POINTER_PROTOCOL& pointer) {
  pointer.SetRange(&pointer, 0, 0, gScreenWidth, gScreenHeight);
  pointer.SetMode(&pointer, PointerMode::Graphics);
  pointer.SetCursorMode(&pointer, PointerCursorMode::DrawnByCaller);
}

template <typename... Ignored>
EFI_STATUS ReturnZero(Ignored... /*arguments*/) {
  return EFI_SUCCESS;
}

// How many boot attempts have the screen now.
constinit size_t gBootAttempts = 0;

void BlankScreen();

void LendScreenToLoader() {
  if (gPointerProtocol) {
    gPointerProtocol->Stop(gPointerProtocol);
    gPointerProtocol->Release(gPointerProtocol);
  }
  if (gSetupGop) BlankScreen();
  if (auto* console = gST->ConOut) console->ClearScreen(console);
}

// The application's frame still holds what the screen showed.
void TakeScreenBackFromLoader() {
  if (gPointerProtocol) {
    gPointerProtocol->SetMode(gPointerProtocol, PointerMode::Graphics);
    gPointerProtocol->Restart(gPointerProtocol);
  }
  RepaintScreen();
}

// A message from a boot attempt, such as one that failed, comes on setup's own screen, which a
// loader may have left in another mode; the next loader gets it blank again.
EFI_STATUS ShowMessageBoxOnSetupScreen(const char16_t* title, const char16_t* text,
                                       MessageBoxType buttons, uint8_t* answer) {
  if (gBootAttempts == 0) return ShowMessageBoxText(title, text, buttons, answer);
  TakeScreenBackFromLoader();
  const EFI_STATUS status = ShowMessageBoxText(title, text, buttons, answer);
  LendScreenToLoader();
  return status;
}

// A loader that does not clear the screen would write over the menu and the pointer.
class SetupScreen final : public LoaderScreen {
 public:
  void Lend() override {
    ++gBootAttempts;
    LendScreenToLoader();
  }
  void TakeBack() override {
    --gBootAttempts;
    TakeScreenBackFromLoader();
  }
};

constinit SetupScreen gSetupLoaderScreen;

// What the POST services are while setup owns the screen.
POST_SERVICES_INTERFACE WithGraphicalPopups(POST_SERVICES_INTERFACE services) {
  services.ShowPostMessageBox = ShowMessageBoxOnSetupScreen;
  services.InitPostProgressBar = ReturnZero;
  services.AdvancePostProgressBar = ReturnZero;
  services.ShowPostMenu = ShowListPopup;
  services.ShowPostProgressMessageBox = ShowPostProgress;
  return services;
}

void OpenFirstPage() {
  const EFI_BOOT_MODE mode = GetBootMode();
  const bool updating = mode == BOOT_ON_FLASH_UPDATE || mode == BOOT_IN_RECOVERY_MODE;
  if (updating) {
    OpenFlashUpdateUtility();
  } else {
    BuildMainPages();
  }
  if (ReadVariable<uint8_t>(kEnterUpdateName, kEnterUpdateGuid) == 1) OpenFlashUpdateUtility();
}

void BuildAndRunGraphicalSetup() {
  GetUiState().QuitRequested = false;
  BuildFrontPage();
  BuildBbsMenuPage();
  BuildPage(gRootNode, kRootLayout);

  const ScopedValue services{gPostServices, WithGraphicalPopups(gPostServices)};
  if (gPostState == PostState::BootMenuRequested) {
    gEnterSetup = false;
    // Refused, the key asked for no setup either: the boot goes on as without it.
    if (!RunBootMenuFirst()) QuitSetup();
    gEnterSetup = true;
  }
  gPostState = PostState::InSetup;
  if (!GetUiState().QuitRequested) OpenFirstPage();
  // Without a page nothing could ever end the loop.
  if (!GetUiState().QuitRequested && gCurrentPage) RunMainLoop();
  // Whichever way setup was left, what was not saved is lost, and the drivers must know.
  GiveBackUnsavedValuesTakenByDrivers();
  // Nor may a connection outlive it: a PPPoE concentrator would hold the session for the account.
  CloseFlashUpdateUtility();
}

EFI_STATUS RunWithPictures() {
  const auto* pictures = LocateProtocol<IMAGE_PROVIDER_PROTOCOL>();
  if (pictures) pictures->OpenPackage(&gUiImagePackageGuid);
  const EFI_STATUS status = OpenScreen(*gSetupGop);
  if (!EFI_ERROR(status)) {
    StartPointer(*gPointerProtocol);
    const CPointerReader reader{*gPointerProtocol};
    BuildAndRunGraphicalSetup();
  }
  if (pictures) pictures->ClosePackage(&gUiImagePackageGuid);
  return status;
}

void BlankScreen() {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *gSetupGop->Mode->Info;
  gSetupGop->Blt(gSetupGop, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution,
                 mode.VerticalResolution, 0);
}

void LeaveGraphicalSetup() {
  gPointerProtocol->Release(gPointerProtocol);
  ReleaseExternalPopupWindow();
  FreeAllPages();
  CloseScreen();
  ReleaseChangeLog();
  ReleaseFavourites();
  ReleaseFirmwareFonts();
}

// Firmware that wants the power cycled has said so in the chipset's reset register.
void ResetAfterSetup() {
  constexpr uint16_t kResetControlPort = 0xCF9;
  constexpr uint8_t kFullResetWanted = 0x08;
  constexpr uint8_t kFullReset = 0x0E;
  RunHook(HOOK_BEFORE_SETUP_RESET);
  if ((ReadPort8(kResetControlPort) & kFullResetWanted) != 0) {
    WritePort8(kResetControlPort, kFullReset);
  } else {
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
}

EFI_STATUS StartGraphicalSetup() {
  const ScopedValue gop{gSetupGop, LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>()};
  if (!gSetupGop) return EFI_NOT_FOUND;
  SetGop1024Mode(*gSetupGop);
  gSetupVideoMode = gSetupGop->Mode->Mode;
  const ScopedValue pointer{gPointerProtocol, LocateProtocol<POINTER_PROTOCOL>()};
  if (!gPointerProtocol) return EFI_NOT_FOUND;

  LoadFirmwareFonts();
  const EFI_STATUS status = RunWithPictures();
  BlankScreen();
  LeaveGraphicalSetup();
  if (std::exchange(gSetupEngineStarted, false)) CleanupSetupEngine();
  // Setup is where the stack goes deepest, and a reset would leave no trace of it.
  ReportDeepestStackUse("after setup");
  if (gChangesPending) ResetAfterSetup();
  return status;
}

}  // namespace

EFI_STATUS RunGraphicalSetup() {
  CancelPostTimer();
  const ScopedValue running{gSetupRunning, true};
  UpdateVersionString();
  return StartGraphicalSetup();
}

void BeginSetupEntry() {
  if (std::exchange(gSetupEntryBegun, true)) return;
  NotifyProtocolListeners(kSetupEntryGuid);
  RunHook(HOOK_CHECK_SETUP_PASSWORD);
  RepaintScreen();
  NotifyProtocolListeners(kSetupEntryGuid);
  ReportProgress(BootProgress::EnteringSetup);
}

void QuitSetup() { GetUiState().QuitRequested = true; }

void RepaintScreen() {
  if (!gSetupGop) return;
  if (gSetupGop->Mode->Mode != gSetupVideoMode) gSetupGop->SetMode(gSetupGop, gSetupVideoMode);
  GetApplication().AddDirtyRect(GetApplication().GetScreenRect());
}

LoaderScreen& SetupLoaderScreen() { return gSetupLoaderScreen; }
