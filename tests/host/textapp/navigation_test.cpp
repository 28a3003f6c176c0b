// The application, its pages and frames.
#include <random>
#include <set>

#include "engine/hii/strings.h"
#include "engine/questions/rewrite.h"
#include "platform/load_option.h"
#include "platform/protocol.h"
#include "platform/variable.h"
#include "post/password/access.h"
#include "tests/host/textapp/text_app_test.h"
#include "tests/support/boot_options.h"
#include "tests/support/password_fields.h"

namespace {

constexpr size_t kTabRow = 1;

class NavigationTest : public TextAppTest {
 protected:
  EFI_STATUS ClickLegend(std::u16string_view line) {
    // Fails the test at once if the line is not on the screen, rather than clicking at a made-up
    // place.
    const auto position = Console.Find(line).value();
    return Point(PointerEventKind::Click, position.Column, position.Row);
  }

  void UseSmallScreen() {
    // The layout is set first, as the application started next makes its frames for it.
    SetScreenLayout(25, kSmallScreenColumns);
    Start();
  }

  // The byte of NVRAM behind a question.
  uint8_t Saved(std::u16string_view prompt) {
    // Goes to the variable itself, not to the cached value that an edit changes, and so tells
    // whether something was saved. One byte is returned, enough for the questions asked here.
    const ControlStorage storage = GetControlStorage(Control(prompt)).value();
    return ReadVariableByIndex(storage.Variable)[storage.Offset];
  }
};

TEST_F(NavigationTest, TabsGoRoundAndTheFramesFollow) {
  EXPECT_EQ(Console.Row(kTabRow),
            u"    Pinnery  Main  Tuning  Advanced  Monitor  Boot  Tools  Exit");
  EXPECT_EQ(Title(), u"Main");
  EXPECT_EQ(AttributeOf(u" Main  Tuning"), kNormal);
  EXPECT_EQ(AttributeOf(u"Tuning"), EFI_WHITE | EFI_BACKGROUND_BLUE);
  EXPECT_TRUE(Console.Shows(u"F10: Save and exit"));
  EXPECT_THAT(Console.Text(), testing::ContainsRegex("Version [0-9]"));

  Press(SCAN_RIGHT);
  EXPECT_EQ(Title(), u"Tuning");
  EXPECT_TRUE(Console.Shows(u"Manual lets you set the base"));
  Press(SCAN_DOWN, 3);
  EXPECT_EQ(FocusedPrompt(), u"Automatic Overclocking");
  EXPECT_EQ(AttributeOf(u"Automatic Overclocking"), kFocused);
  EXPECT_EQ(AttributeOf(u"Processor Ratio"), kGrayed);
  EXPECT_FALSE(Console.Shows(u"Base Clock"));
  EXPECT_TRUE(Console.Shows(u"Raises clocks and voltages"));
  EXPECT_FALSE(Console.Shows(u"Manual lets you"));

  // From Tuning three steps left pass Main and Pinnery and go round to Exit. Three steps right
  // return, and the row that had the focus there has it again.
  Press(SCAN_LEFT, 3);
  EXPECT_EQ(Title(), u"Exit");
  Press(SCAN_RIGHT, 3);
  EXPECT_EQ(FocusedPrompt(), u"Automatic Overclocking");
}

TEST_F(NavigationTest, TabsComeInTheGivenOrderAndInWindowsWhenTheyDoNotFit) {
  // The order is the reverse of the usual one, so the row of tabs must follow this table and not
  // the order of the pages.
  static constexpr TM_TAB_ENTRY kTabs[] = {{kMainFormSetGuid, 10018}, {kMainFormSetGuid, 10004}};
  Start(kTabs);
  EXPECT_EQ(Console.Row(kTabRow), u"    Exit  Main");

  const SETUP_PAGE& tuning = *GetPageByIndex(Control(u"Overclock Tuner").PageId);
  // A title of 200 characters fits no row, so the tabs fall into three windows: those before it,
  // the long one alone, and those after it.
  NewStringAllLanguages(tuning.HiiHandle, tuning.Title, std::u16string(200, u'x'));
  Start();
  // The two names end at column 17, and 82 spaces put the arrow in column 99, the last of 100.
  EXPECT_EQ(Console.Row(kTabRow), u"    Pinnery  Main" + std::u16string(82, u' ') + u"\u25BA");
  Press(SCAN_RIGHT);
  EXPECT_TRUE(Console.Row(kTabRow).ends_with(u"xx... \u25BA")) << Console.Text();
  Press(SCAN_RIGHT);
  EXPECT_EQ(Console.Row(kTabRow), u"  \u25C4 Advanced  Monitor  Boot  Tools  Exit");

  // A top-level page of another form set, and an entry for a handle that its page does not have.
  GetPageByIndex(Control(u"Small").PageId)->Flags &= ~kPageHidden;
  const TM_TAB_ENTRY twoFormSets[] = {{forms::text_mode::kFormSetGuid, 1},
                                      {kMainFormSetGuid, 10004, TestForms},
                                      {kMainFormSetGuid, 10018}};
  Start(twoFormSets);
  EXPECT_EQ(Console.Row(kTabRow), u"    Text Mode  Exit");
  Start();  // The application must not outlive its tabs.
}

TEST_F(NavigationTest, ALinkCutToOneRowEndsInAnEllipsisOneColumnInsideIt) {
  const SETUP_CONTROL& link = Control(u"Onboard Devices");
  const std::u16string prompt(200, u'x');
  NewStringAllLanguages(link.HiiHandle, link.Prompt, prompt);
  Start();
  TM_CONTROL& shown = Select(prompt);
  // The control is cut and painted by hand, and the buffer has to be flushed before the console
  // shows it.
  shown.Resize(shown.Width, 1);
  shown.Paint();
  FlushScreenBuffer();
  // Of a width of 40, for example, 36 letters and 3 dots fill 39 columns, and the last one is not
  // written by the text.
  EXPECT_EQ(Console.Row(shown.Row).substr(shown.Column, shown.Width - 1),
            std::u16string(shown.Width - 4, u'x') + u"...");
}

TEST_F(NavigationTest, APageListRecordIsARowOfTabsOnItsPage) {
  // A copy, so that the changed type does not reach the record that the pages use.
  SETUP_CONTROL record = Control(u"Onboard Devices");
  record.Type = CONTROL_TYPE::List;
  const FRAME_LAYOUT& main = *std::ranges::find(gFrameLayout, FrameKind::Main, &FRAME_LAYOUT::Kind);
  // The frame stands apart from the application's own frames, so the list is painted here without
  // its page being opened.
  TM_FRAME frame{main};
  ASSERT_EQ(frame.AddControl(record), EFI_SUCCESS);
  frame.Paint();
  FlushScreenBuffer();
  const size_t row = main.Area.Row;
  const size_t tab = Console.Row(row).find(u" Advanced ");
  ASSERT_NE(tab, std::u16string::npos) << Console.Text();
  // One column further than the match, which begins with the space before the name.
  EXPECT_EQ(Console.At(tab + 1, row).Attribute, EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY) << "chosen";
}

TEST_F(NavigationTest, ControlsAreMadeOnTheirFramesBackgroundAndKeepTheBoardsHighlights) {
  UiColors board{};
  // The board's colors are taken as they are and only the four below are changed, so the other
  // expectations still hold.
  GetUiColors(board);
  board.Background = board.ControlBackground = board.PromptBackground = EFI_BACKGROUND_CYAN;
  board.FocusedBackground = EFI_BACKGROUND_BROWN;
  SetBoardColors(board);
  // Colors are given to controls when they are made, so the application has to start after the
  // board's have been set.
  Start();

  Select(u"Small");
  EXPECT_EQ(AttributeOf(u"Small"), kFocused) << "a numeric";
  EXPECT_EQ(AttributeOf(u"Wide"), kNormal) << "a one-of";
  EXPECT_EQ(AttributeOf(u"Start"), kNormal) << "an action";
  EXPECT_EQ(AttributeOf(u"Elsewhere"), kNormal) << "a link";
  Select(u"Start");
  EXPECT_EQ(AttributeOf(u"Start"), EFI_WHITE | EFI_BACKGROUND_BROWN);
  Select(u"First");
  EXPECT_EQ(AttributeOf(u"Top"), EFI_BLACK | EFI_BACKGROUND_LIGHTGRAY) << "a subtitle";

  // The controls took their background from the frame, but the board's own colors must come out
  // unchanged, or whatever is made next would get the frame's.
  const UiColors after = CurrentUiColors();
  EXPECT_EQ(after.Background, EFI_BACKGROUND_CYAN);
  EXPECT_EQ(after.ControlBackground, EFI_BACKGROUND_CYAN);
  EXPECT_EQ(after.PromptBackground, EFI_BACKGROUND_CYAN);
}

TEST_F(NavigationTest, EscapeRetracesTheWayAndElseGoesToTheParent) {
  Select(u"Onboard Devices");
  Press(u"\r");
  EXPECT_EQ(Title(), u"Onboard Devices");
  // On a page below a tab only that tab's name is left, in its old place: 4 + 7 + 2 + 4 + 2 + 6 +
  // 2 = 27 columns of margin, names and gaps come before it.
  EXPECT_EQ(Console.Row(kTabRow), std::u16string(27, u' ') + u"Advanced");
  // The arrow keys change tabs only on the tabs' own pages, so this does nothing.
  Press(SCAN_RIGHT);
  EXPECT_EQ(Title(), u"Onboard Devices");
  Press(SCAN_ESC);
  EXPECT_EQ(FocusedPrompt(), u"Onboard Devices");

  Select(u"Elsewhere");
  Press(u"\r");
  // The link leads to a question and not just to its page, so the focus is on High rather than on
  // the first row.
  EXPECT_EQ(FocusedPrompt(), u"High");
  // A second link from there makes the way two steps long. Esc takes back one, and the secondary
  // click, which acts like it, the other.
  Keyboard.Type(SCAN_DOWN).Type(u"\r").Then(Sees(u"Top"));
  Press(SCAN_ESC);
  EXPECT_EQ(Title(), u"Limits");
  Point(PointerEventKind::SecondaryClick, 10, 10);
  EXPECT_EQ(Title(), u"Text Mode");

  // This page was opened directly and not through a link, so there is no way to retrace: Esc goes
  // to the parent page, with the focus on its first row.
  Select(u"Audio Controller");
  Press(SCAN_ESC);
  EXPECT_EQ(FocusedPrompt(), u"Processor Configuration");
  Keyboard.Type(SCAN_ESC).Then(Sees(u"Quit without saving?"));
  // False tells that the application has ended.
  EXPECT_FALSE(Press(u"\r"));
}

TEST_F(NavigationTest, ALinkThatItsDriverRefusesLeadsNowhere) {
  Select(u"Refused");
  // The page must stay the same although the row is a link and was chosen.
  Press(u"\r");
  EXPECT_EQ(Title(), u"Text Mode");
}

TEST_F(NavigationTest, ALongPageScrollsToBothEndsAndSoDoesItsHelp) {
  // Reads the scroll bar, 26 cells from row 3 to row 28. The arrows take cells 0 and 25, which
  // leaves 1 to 24 for the thumb, and the pair holds its first and last cell.
  const auto thumb = [this] {
    std::u16string bar;
    for (size_t row = 3; row < 29; ++row) bar += Console.At(65, row).Character;
    EXPECT_TRUE(bar.starts_with(u'\u25B2') && bar.ends_with(u'\u25BC'));
    return std::pair{bar.find(u'\u2588'), bar.rfind(u'\u2588')};
  };
  Select(u"First");
  EXPECT_EQ(thumb().first, 1);
  EXPECT_FALSE(Console.Shows(u"The end of the help"));
  Press(u"m");
  EXPECT_TRUE(Console.Shows(u"The end of the help"));

  // The page goes on below its last row that takes the focus. On reaching that row everything
  // beneath it must come into view, so the bar stands at its end.
  Press(SCAN_DOWN);
  EXPECT_EQ(Console.Find(u"Bottom")->Row, 28);
  EXPECT_EQ(thumb().second, 24);
  // One more step goes round to the first row, and the text above it must be shown again as well.
  Press(SCAN_DOWN);
  EXPECT_EQ(Console.Find(u"Top")->Row, 3);

  Press(SCAN_PAGE_DOWN);
  EXPECT_EQ(Console.At(3, 3).Character, u'c');
  // The middle of the page has no row that can take the focus, so paging leaves none focused.
  EXPECT_EQ(FocusedPrompt(), u"");
  EXPECT_GT(thumb().first, 1);
  EXPECT_LT(thumb().second, 24);
  Press(SCAN_PAGE_UP);
  EXPECT_EQ(FocusedPrompt(), u"First");
  Press(SCAN_END);
  EXPECT_EQ(FocusedPrompt(), u"Last");
  Press(SCAN_HOME);
  EXPECT_EQ(FocusedPrompt(), u"First");
}

TEST_F(NavigationTest, TheLegendSavesDiscardsAndLoadsDefaultsOnBothScreens) {
  for (const bool small : {false, true}) {
    if (small) UseSmallScreen();
    // Read in each pass, since the first one leaves the opposite value saved.
    const uint64_t before = Value(u"Audio Controller");
    Select(u"Audio Controller");
    // The answer to each dialog is queued before the click, because the click returns only after
    // the dialog has been closed.
    Keyboard.Then(Sees(u"General Help")).Type(u"\r");
    ClickLegend(u"F1:");

    Press(u"+");
    Keyboard.Then(Sees(u"Load Previous Values?")).Type(u"\r");
    ClickLegend(u"F2:");
    EXPECT_EQ(Value(u"Audio Controller"), before);

    Press(u"+");
    Keyboard.Then(Sees(u"Save configuration and exit?")).Type(u"\r");
    ClickLegend(u"F10:");
    // The value is 0 or 1, so one step makes it 1 - before; it is read from the variable to show
    // that it was written.
    EXPECT_EQ(Saved(u"Audio Controller"), 1 - before);
    EXPECT_TRUE(gChangesSaved);

    Keyboard.Type(u"\r");
    ClickLegend(u"F5:");
    EXPECT_EQ(ShownValue(u"Audio Controller"), u"[Enabled]");
    ClickLegend(u"Esc:");
    EXPECT_EQ(Title(), u"Advanced");
    // Takes back the loaded defaults, so that the pass on the small screen begins without pending
    // changes.
    Keyboard.Type(SCAN_F2);
    Press(u"\r");
  }
}

TEST_F(NavigationTest, DiscardingClosesAnOpenPopup) {
  Select(u"Core Voltage");
  Press(u"\r");
  ASSERT_TRUE(Console.Shows(u"1.400 V"));
  // Queued for the question that discarding asks; the click that follows comes while the popup is
  // still open.
  Keyboard.Type(u"\r");
  Point(PointerEventKind::Click, 70, 21);
  EXPECT_FALSE(Console.Shows(u"1.400 V"));
  EXPECT_FALSE(FrameHasFlaggedControl());
}

TEST_F(NavigationTest, AnInconsistentPageCanBeNeitherLeftNorSaved) {
  Select(u"Low");
  Press(u"9\r");
  // Leaving the row, leaving the page and saving must all be stopped by the same check, with the
  // focus kept on the row to be corrected.
  for (const uint16_t key : {SCAN_DOWN, SCAN_ESC, SCAN_F10}) {
    Keyboard.Type(key).Then(Sees(u"Low is above high."));
    Press(u"\r");
    EXPECT_EQ(FocusedPrompt(), u"Low");
  }
  Keyboard.Type(u"\r").Then(Sees(u"Low is above high.")).Type(u"\r");
  // A click on the legend is held to the same check as the key.
  ClickLegend(u"F10:");
  EXPECT_FALSE(gChangesSaved);

  // No Enter is needed: Down ends the edit, and as 3 is not above the other limit the focus may
  // move.
  Keyboard.Type(u"3");
  Press(SCAN_DOWN);
  EXPECT_EQ(FocusedPrompt(), u"High");
}

TEST_F(NavigationTest, RowsRunExitActionsAndLaunchFiles) {
  Select(u"Launch EFI Shell");
  // No disk has been added yet, so there is no shell to start and a warning is shown.
  Keyboard.Type(u"\r").Then(Sees(u"WARNING"));
  Press(u"\r");
  EXPECT_EQ(FocusedPrompt(), u"Launch EFI Shell");

  // A shell that ran tells for itself how it went, even when it ends with an error.
  size_t launches = 0;
  const auto shell = [&](EFI_HANDLE /*image*/, EFI_SYSTEM_TABLE* table) {
    ++launches;
    table->ConOut->OutputString(table->ConOut, u"Shell> ");
    return EFI_ABORTED;
  };
  AddDisk(firmware::Path::UsbDrive())
      .Files.Put(u"\\Shell.efi", Images.NewExecutable({shell, false, {}}));
  Press(u"\r");
  EXPECT_EQ(launches, 1);
  // What the shell wrote must be painted over once setup has the screen again.
  EXPECT_FALSE(Console.Shows(u"Shell> "));
  EXPECT_FALSE(Console.Shows(u"WARNING"));
  EXPECT_EQ(Title(), u"Exit");

  // With changes pending the row does not start the file but asks to save and reset first. The
  // application ends and the count stays at 1.
  gChangesPending = true;
  Keyboard.Type(u"\r").Then(Sees(u"Save configuration and reset?"));
  EXPECT_FALSE(Press(u"\r"));
  EXPECT_EQ(launches, 1);

  Select(u"Discard Changes & Exit");
  // The first Enter chooses the row, the second answers its question.
  EXPECT_FALSE(Press(u"\r\r"));
}

// Both passwords, and a device that counts its starts.
class UserLevelTest : public NavigationTest {
 protected:
  void Prepare() override {
    constexpr EFI_GUID kSettingsGuid{
        0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
    constexpr EFI_GUID kPartition{0x61, 0x62, 0x63, {0x64}};
    // The user's password comes first, then the administrator's, each as a digest, and one zero
    // byte ends the settings.
    Bytes settings = DigestPasswordField(u"user");
    firmware::Append(settings, DigestPasswordField(u"admin"));
    settings.push_back(0);
    Variables.Set(u"KORVEPSetup", kSettingsGuid, settings, kStoredBootOnly);
    firmware::Disk& disk = AddDisk(firmware::Path::SataDrive().Partition(1, kPartition));
    // The file only counts its starts, so a test can tell whether the device was launched without
    // looking at the screen.
    const auto count = [this](EFI_HANDLE /*image*/, EFI_SYSTEM_TABLE* /*table*/) {
      ++Launches;
      return EFI_SUCCESS;
    };
    disk.Files.Put(u"\\System A", Images.NewExecutable({count, false, {}}));
    Variables.Set(u"Boot0001", kGlobalVariableGuid,
                  LoadOptionBytes(u"System A",
                                  firmware::Path{}.Partition(1, kPartition).File(u"\\System A")));
    Variables.Set(kBootOrderName, kGlobalVariableGuid, AsBytes(Numbers{1}));
    // For the prompt at start-up; each test then takes the level that it needs.
    Keyboard.Type(u"admin\r");
  }

  size_t Launches = 0;
};

// As in the graphical setup the user's level chooses no device, even where a board's forms leave
// the row open.
TEST_F(UserLevelTest, ARowOfABootDeviceHoldsToTheUsersRight) {
  // The board's template made the row of the first device, as the graphical pages make it.
  SETUP_CONTROL& device = FindControl([](const SETUP_CONTROL& control) {
    return FetchHiiString(control.HiiHandle, control.Prompt).view() == u"Boot Device";
  });
  ASSERT_TRUE(SetConditionValue(device, 0));
  // Clears the access level kept in the row's flags, so the row is open to both levels and only
  // the check made on launching can hold the user back.
  device.Flags &= ~kControlAccessField;
  for (const AccessLevel level : {AccessLevel::Restricted, AccessLevel::Full}) {
    // The level is set before Start, so the page is made under it.
    SetSystemAccess(level);
    Start();
    Launches = 0;
    Select(u"Boot Device");
    Press(u"\r");
    EXPECT_EQ(Launches, level == AccessLevel::Full ? 1U : 0U);
  }
}

TEST_F(NavigationTest, APageWhoseFormSetGoesIsLeftButNotUnderAnEdit) {
  ASSERT_TRUE(App->GoToPage(Control(u"Small").PageId));
  // The edit is left open on purpose: the page must stay while it lasts, even with its forms gone.
  Press(u"7");
  Hii.Remove(TestForms);
  Play();
  EXPECT_EQ(Title(), u"Text Mode");
  // Ends the edit, after which the page may be left.
  Press(u"\r");
  EXPECT_EQ(Title(), u"Main");
}

TEST_F(NavigationTest, TheRootPageListsTheExitChoices) {
  ASSERT_TRUE(App->GoToTab(kRootPage));
  Press(SCAN_UP);
  EXPECT_EQ(FocusedPrompt(), u"Reset Without Saving");
  EXPECT_TRUE(Console.Shows(u"Restarts without saving."));
  // Only the beginning is compared, so the rest of the version may change.
  EXPECT_TRUE(Title().starts_with(u"Foyer Setup Utility 2"));
}

TEST_F(NavigationTest, OtherDriversCannotShowTheirFormsMeanwhile) {
  // Found as any other driver would find it, while the application is there.
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  // The call shows a message and waits for a key, so the answer has to be queued before it is
  // made.
  Keyboard.Then(Sees(u"SendForm Unsupported")).Type(u"\r");
  EXPECT_EQ(browser->SendForm(browser, &TestForms, 1, nullptr, 0, nullptr, nullptr),
            EFI_UNSUPPORTED);
}

TEST_F(NavigationTest, LookingAtEveryPageChangesNoValue) {
  ASSERT_EQ(SetCachedValue(kLanguageVariable, 0, BytesOf(uint16_t{2})), EFI_SUCCESS);
  // Cleared after the language has been set, so that only the painting below can raise it.
  gValueChanged = false;
  for (const SETUP_PAGE* page : GetPages()) {
    // The test's own forms are left out, since painting a one-of there may repair its value. Pages
    // that cannot be opened as a tab are passed over.
    if (page->HiiHandle != TestForms && App->GoToTab(page->PageId)) App->Paint();
  }
  EXPECT_FALSE(gValueChanged);
}

TEST_F(NavigationTest, AnyAllocationMayFailWhileAPageIsMadeAndEdited) {
  // Looked up beforehand, so that the failing allocations strike the application and not the
  // test's own search.
  const uint16_t page = Control(u"Low").PageId;
  FailEachAllocation([&] {
    // A new application for each run, so that one broken off halfway leaves nothing to the next.
    App.emplace(TM_BINDINGS{});
    // Init may fail for want of memory; the application must then be fit to be destroyed but is
    // not used.
    if (EFI_ERROR(App->Init(page))) return;
    for (const char16_t character : {u'1', u'\r'}) {
      App->Paint();
      TM_INPUT_EVENT event = TM_INPUT_EVENT::OfKey({.UnicodeChar = character});
      App->OnInput(event);
    }
  });
  // The value can only come from a run in which the edit went through to its end.
  EXPECT_EQ(Value(u"Low"), 1);
}

TEST_F(NavigationTest, RandomKeysDoNoHarm) {
  // Keys listed more often are drawn more often: Enter and Down each take 4 of the 30 places,
  // which leads the run into more pages and popups.
  const std::vector<firmware::Key> keys = {
      SCAN_UP,        SCAN_DOWN,  SCAN_DOWN, SCAN_DOWN, SCAN_DOWN, SCAN_LEFT,
      SCAN_RIGHT,     SCAN_RIGHT, SCAN_ESC,  SCAN_HOME, SCAN_END,  SCAN_PAGE_UP,
      SCAN_PAGE_DOWN, SCAN_F2,    SCAN_F10,  u'\r',     u'\r',     u'\r',
      u'\r',          u'\t',      u'\b',     u'+',      u'-',      u'+',
      u'0',           u'9',       u'f',      u'm',      u' ',      u'\u4E2D'};
  // The fixed seed gives the same keys in every run, so a failure can be repeated.
  std::mt19937 random{12};
  std::set<uint16_t> visited;
  for (const std::u16string_view start : {u"Small", u"Small", u"System Date", u"Audio Controller",
                                          u"User Password", u"Overclock Tuner"}) {
    // Captured by value, because the step is played only in Run below, when the loop variable is
    // gone.
    Keyboard.Then([=, this] { App->GoToTab(Control(start).PageId); });
    // With six starting pages this makes 1500 keys.
    for (size_t count = 0; count < 250; ++count) {
      Keyboard.Type(keys[random() % keys.size()]).Then([&] {
        visited.insert(App->CurrentPage()->Id());
      });
    }
  }
  // The last key may leave any dialog open, so only the power switch is sure to end the run.
  Keyboard.Then([this] { Power.Stop(); });
  // Run is called again whenever the application ends with success, as keys such as Esc and Enter
  // may well quit it before the queue is empty.
  static_cast<void>(Run([this] {
    while (App->Run() == EFI_SUCCESS) continue;
  }));
  // All the keys must have been taken; a hang or an early end would leave some in the queue.
  EXPECT_TRUE(Keyboard.Done());
  // Guards against a run that passes only because it was stuck on a few pages.
  EXPECT_GT(visited.size(), 10);
}

}  // namespace
