#include "post/screen/post_screen.h"

#include "engine/hii/languages.h"
#include "engine/hooks.h"
#include "engine/upcalls.h"
#include "engine/variables/cache.h"
#include "platform/event.h"
#include "platform/firmware_file.h"
#include "post/flow/post_flow.h"
#include "post/logo/bgrt.h"
#include "post/logo/picture_drawing.h"
#include "post/logo/progress_bar.h"
#include "post/screen/console_arrival.h"
#include "post/screen/message_area.h"
#include "post/services/post_services.h"
#include "textui/console.h"
#include "textui/input_source.h"
#include "textui/screen.h"

namespace {

constexpr EFI_GUID kSmallLogoFileGuid = {
    0x63819805, 0x67BB, 0x46EF, {0xAA, 0x8D, 0x15, 0x24, 0xA1, 0x9A, 0x01, 0xE4}};

// Of a text cell, in pixels. The console centres its cells on the display.
constexpr int64_t kCellWidth = 8;
constexpr int64_t kCellHeight = 19;

constexpr uint64_t kHotKeyPollMilliseconds = 500;

constinit bool gPostScreenInitialized = false;
constinit Event gHotKeyPollTimer;

// A console that is larger than the layout is switched only when `mayShrinkConsole` allows it,
// since that may change the video mode as well.
void MatchTextMode(bool mayShrinkConsole) {
  const auto console = QueryConsoleSize();
  if (!console) {
    SetScreenLayout(kSmallScreenRows, kSmallScreenColumns);
  } else if (console->Rows <= gScreenRows || console->Columns <= gScreenColumns) {
    ShrinkLayoutToConsole();
  } else if (mayShrinkConsole) {
    RestoreConsoleMode();
  }
}

void ShowLogoScreen() {
  gPostState = PostState::LogoScreen;
  SelectConsoleScreen(ConsoleScreen::Graphics);
  AssumeConsoleBlank();
  RunHook(HOOK_SHOW_POST_PROMPT);
  gProgressBar.DrawingEnabled = true;
  if (gProgressBar.Initialised) AdvancePostProgressBar();
}

// Returns the text rows that the logo takes.
size_t DrawSmallLogo() {
  const ByteBuffer file = gGraphicsOutput ? ReadFvFileRawSection(kSmallLogoFileGuid) : ByteBuffer{};
  if (file.empty()) return 0;
  const gfx::PictureSize screen = GetVideoResolution();
  const PicturePosition textOrigin = {
      Placement::TopLeft, (screen.Width - static_cast<int64_t>(gScreenColumns) * kCellWidth) / 2,
      (screen.Height - static_cast<int64_t>(gScreenRows) * kCellHeight) / 2};
  const DrawnImage logo = DrawImage(file, textOrigin, ModeSwitch::Forbidden);
  ClearBootLogoDisplayedStatus();
  return (logo.Size.Height + kCellHeight - 1) / kCellHeight;
}

}  // namespace

void InitPostTextDefaults() {
  gPostArea = {.RowLimit = kSmallScreenRows, .ColumnLimit = kSmallScreenColumns};
  InitOsIndications();
}

void InitializePostScreen() {
  gPostScreenInitialized = true;
  gConsoleControl = ArrivedConsoleControl();
  NoteConsoleDisplayMode();
  InitPlatformLanguages();
  gLogoShown = ReadQuietBootSetting();
  if (gST->ConOut) MatchTextMode(/*mayShrinkConsole=*/gLogoShown == LogoMode::None);
  RunBootPasswordHook();

  if (gGraphicsOutput && gLogoShown != LogoMode::None) ShowLogoScreen();
  ShowTextScreenUnlessLogoShown();
  if (gST->ConOut) RunHook(HOOK_SIGN_ON_FINISHED);
  StartHotKeyPollTimer();
}

void EnsurePostScreenStarted() {
  if (!gPostScreenInitialized) InitializePostScreen();
}

void RedrawPostScreen() {
  if (!gST->ConOut) return;
  if (gPostState <= PostState::InSetup) gPostState = PostState::TextScreen;
  SelectConsoleScreen(ConsoleScreen::Text);
  MatchTextMode(/*mayShrinkConsole=*/true);
  ClearConsole();
  if (gPostState != PostState::TextScreen) {
    ClearBootLogoDisplayedStatus();
    return;
  }
  SetPostMessageTop(DrawSmallLogo());
  RunHook(HOOK_POST_SCREEN_REFRESHED);
}

void EraseBootLogo() {
  BlankGraphicsScreen();
  ClearBootLogoDisplayedStatus();
}

void ShowTextScreenUnlessLogoShown() {
  if (!gST->ConOut || (gLogoShown != LogoMode::None && gGraphicsOutput)) return;
  EraseBootLogo();
  RedrawPostScreen();
}

void DismissBootLogo() {
  gLogoShown = LogoMode::None;
  EraseBootLogo();
  RunHook(HOOK_POST_LOGO_DISMISSED);
  RedrawPostScreen();
}

void OnPostKeyPollTimer(EFI_EVENT /*event*/, void* /*context*/) {
  // While a dialog is up the keys are meant for it.
  if (!gInputSource) RunHook(HOOK_POLL_POST_KEYS);
}

void StartHotKeyPollTimer() {
  if (gHotKeyPollTimer) return;
  Event timer = Event::Timer(OnPostKeyPollTimer);
  if (EFI_ERROR(timer.StartPeriodic(kHotKeyPollMilliseconds))) return;
  gHotKeyPollTimer = std::move(timer);
  gBS->SignalEvent(gHotKeyPollTimer.get());
}

void StopHotKeyPollTimer() { gHotKeyPollTimer.Close(); }

std::optional<ENGINE_SETTINGS> ReadEngineSettings(SettingsSize size) {
  const ByteSpan cached = CachedVariable(kEngineSettingsVariable);
  if (cached.size() == sizeof(ENGINE_SETTINGS)) return ReadAt<ENGINE_SETTINGS>(cached, 0);
  const ByteBuffer stored = ReadVariableByIndex(kEngineSettingsVariable);
  if (size == SettingsSize::Exactly && stored.size() != sizeof(ENGINE_SETTINGS)) return {};
  return ReadAt<ENGINE_SETTINGS>(stored, 0);
}

LogoMode ReadQuietBootSetting() {
  const auto settings = ReadEngineSettings();
  return settings ? LogoMode{settings->QuietBoot} : LogoMode::None;
}
