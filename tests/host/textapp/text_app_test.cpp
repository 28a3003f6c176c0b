/*
 * Powers on a test board, adds a driver's forms to its setup and runs the text-mode application
 * over them, so that tests can work it as a user would. Keys and check steps queue up in Keyboard,
 * Run takes them from there, and the outcome is read back from Console or from the questions'
 * stored values. SetUp goes from power-on through the options and setup pages to the services, and
 * Start comes last because it looks up the main page among those already opened. The driver's
 * callback and the colour hook are plain functions, so they reach the test through globals.
 */
#include "tests/host/textapp/text_app_test.h"

#include "board/console/console_control.h"
#include "engine/hii/strings.h"
#include "engine/hooks.h"
#include "engine/ifr/accessors.h"
#include "engine/setup_services.h"
#include "forms/text_mode_data.h"
#include "post/boot/options.h"
#include "post/flow/flow_table.h"
#include "textui/app/click_zones.h"
#include "textui/colors.h"

namespace {

constexpr uint16_t kMainForm = 10004;
constexpr uint16_t kDiscardAndExit = 2;

constexpr TM_KEY_BINDING kKeys[] = {
    {{.ScanCode = SCAN_F1}, ShowGeneralHelp},       {{.ScanCode = SCAN_F2}, LoadPreviousValues},
    {{.ScanCode = SCAN_F5}, LoadOptimizedDefaults}, {{.ScanCode = SCAN_F10}, SaveAndExit},
    {{.ScanCode = SCAN_ESC}, ExitWithoutSaving},
};
constexpr TM_EXIT_ACTION kExitActions[] = {{kDiscardAndExit, ExitWithoutSaving}};

// The callback captures nothing and so can't reach the test object. SetUp points this at the
// running test's Changing before the forms are added.
std::vector<uint16_t>* gChanging = nullptr;

EFI_HII_CONFIG_ACCESS_PROTOCOL gConfigAccess{
    .ExtractConfig = [](auto...) { return EFI_NOT_FOUND; },
    .RouteConfig = [](auto...) { return EFI_NOT_FOUND; },
    .Callback =
        [](auto, EFI_BROWSER_ACTION action, EFI_QUESTION_ID id, auto...) {
          // Other actions are turned away unrecorded. A CHANGING is recorded before the answer is
          // chosen, so kRefused also turns up in the list.
          if (action != EFI_BROWSER_ACTION_CHANGING) return EFI_UNSUPPORTED;
          gChanging->push_back(id);
          return id == forms::text_mode::question::kRefused ? EFI_ACCESS_DENIED : EFI_SUCCESS;
        },
};

// While this is empty the hook leaves the colours it is handed alone. Being global, a value set by
// one test stays until the next SetBoardColors.
constinit std::optional<UiColors> gBoardColors;

void UseBoardColors(UiColors& colors) {
  if (gBoardColors) colors = *gBoardColors;
}

std::u16string Trimmed(std::u16string_view text) {
  text = TrimTrailingBlanks(text);
  // When nothing but blanks is given, find_first_not_of returns npos, which substr would throw on;
  // min turns it into the text's length, and the result is empty.
  return std::u16string{text.substr(std::min(text.size(), text.find_first_not_of(u' ')))};
}

}  // namespace

// A board's row for the colour hook, in place of the driver's table (the first definition wins).
// It keeps the driver's colours until a test gives it its own. Left out of the address checks,
// which would count the table's own definition, left unused, as a second one.
[[clang::no_sanitize("address")]] constinit const Hook<void(UiColors&)> HOOK_GET_COLORS{
    HookRow<GetUiColors, UseBoardColors>{}};

void TextAppTest::SetBoardColors(const UiColors& colors) { gBoardColors = colors; }

void TextAppTest::SetUp() {
  Prepare();
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  ASSERT_EQ(board::InstallConsoleControl(), EFI_SUCCESS);
  StopHotKeyPollTimer();

  gChanging = &Changing;
  TestForms = AddDriversForms(forms::text_mode::kPackageList, &gConfigAccess, 5);

  ASSERT_EQ(LoadBootAndDriverOptions(), EFI_SUCCESS);
  OpenSetup();
  AdjustPagesForBootFlow();
  ASSERT_EQ(InstallSetupServices(), EFI_SUCCESS);
  SetScreenLayout(kLargeScreenRows, kLargeScreenColumns);
  Start();
}

void TextAppTest::Start(std::span<const TM_TAB_ENTRY> tabs) {
  // Emplacing destroys a running application before the new one is built, so a test can call Start
  // again with tabs of its own.
  App.emplace(TM_BINDINGS{kKeys, kExitActions, tabs});
  ASSERT_EQ(App->Init(FindPageByFormSetAndFormId(kMainFormSetGuid, kMainForm)->PageId),
            EFI_SUCCESS);
  App->Paint();
}

bool TextAppTest::Play() {
  // Shared with the step queued below, which can outlive this call: if the application ends early,
  // the step is still waiting in the keyboard.
  const auto finished = std::make_shared<bool>(false);
  Keyboard.Then([=, this] {
    if (!std::exchange(*finished, true)) App->RequestExit();
  });
  EXPECT_EQ(App->Run(), EFI_SUCCESS);
  // Reads whether the step was reached and sets the flag in one go. After an early end this
  // returns false, and the leftover step then finds true and won't stop a later run.
  return std::exchange(*finished, true);
}

bool TextAppTest::Press(const firmware::Key& key, size_t times) {
  while (times-- > 0) Keyboard.Type(key);
  return Play();
}

bool TextAppTest::Press(std::u16string_view text) {
  Keyboard.Type(text);
  return Play();
}

std::function<void()> TextAppTest::Sees(std::u16string_view text) {
  // The step copies the view, not its characters, so the text must last until the script gets
  // there, as a literal does.
  return [=, this] { EXPECT_TRUE(Console.Shows(text)) << Console.Text(); };
}

TM_CONTROL& TextAppTest::Select(std::u16string_view prompt) {
  const SETUP_CONTROL& wanted = Control(prompt);
  EXPECT_TRUE(App->GoToTab(wanted.PageId));
  TM_FRAME& frame = App->CurrentPage()->MainFrame();
  // Allows one move for each control on the page, then faults instead of looping forever. With
  // three controls the prompt is compared four times, before the first move and after each of the
  // three.
  for (size_t left = GetPageByIndex(wanted.PageId)->Controls.size(); FocusedPrompt() != prompt;
       --left) {
    if (left == 0) firmware::Fault("the control does not take the focus");
    frame.MoveFocus(KeyAction::Down);
  }
  // The focus was moved directly, not by a key passing through Run, so the screen is brought up to
  // date here.
  App->Paint();
  return *frame.FocusedControl();
}

std::u16string TextAppTest::FocusedPrompt() const {
  const TM_CONTROL* focused = App->CurrentPage()->MainFrame().FocusedControl();
  // With nothing focused the prompt is empty, which Select takes as one more mismatch and moves
  // on.
  if (!focused) return {};
  const SETUP_CONTROL& control = focused->Control;
  return FetchHiiString(control.HiiHandle, GetStatementHeader(control.Question).Prompt).c_str();
}

std::u16string TextAppTest::Title() const { return Trimmed(Console.Row(0)); }

std::u16string TextAppTest::ShownValue(std::u16string_view prompt, size_t below) const {
  const CellRect frame =
      std::ranges::find(gFrameLayout, FrameKind::Main, &FRAME_LAYOUT::Kind)->Area;
  const size_t left = frame.Column + kControlMargin;
  const auto cells = [&](size_t row, size_t first, size_t end) {
    std::u16string text;
    while (first < end) text += Console.At(first++, row).Character;
    return Trimmed(text);
  };
  // Goes by what is on the console, not by the application's own data. The whole prompt column
  // must match after trimming, so a longer prompt that merely begins with the text is passed over,
  // and the topmost match wins.
  for (size_t row = frame.Row; row < frame.Row + frame.Height; ++row) {
    if (cells(row, left, left + gPromptColumns) != prompt) continue;
    return cells(row + below, left + gPromptColumns, frame.Column + frame.Width);
  }
  return u"(no such row)";
}

uint8_t TextAppTest::AttributeOf(std::u16string_view text) const {
  const auto position = Console.Find(text);
  EXPECT_TRUE(position) << Console.Text();
  // The 0 only avoids reading through an empty position; the expectation above has already failed
  // the test.
  return position ? Console.At(position->Column, position->Row).Attribute : 0;
}

uint64_t TextAppTest::Value(std::u16string_view prompt) {
  return GetControlNumber(Control(prompt)).value();
}

Bytes TextAppTest::Stored(std::u16string_view prompt) {
  const ByteBuffer bytes = SnapshotQuestionValue(Control(prompt));
  return {bytes.begin(), bytes.end()};
}

TM_INPUT_EVENT TextAppTest::Pointer(PointerEventKind kind, size_t column, size_t row) {
  // The event holds the row first, while the parameters come column first.
  return {.Kind = InputKind::Pointer,
          .Key = {},
          .Pointer = {static_cast<uint16_t>(row), static_cast<uint16_t>(column), kind}};
}

EFI_STATUS TextAppTest::Point(PointerEventKind kind, size_t column, size_t row) {
  TM_INPUT_EVENT event = Pointer(kind, column, row);
  const EFI_STATUS status = App->OnInput(event);
  App->Paint();
  return status;
}
