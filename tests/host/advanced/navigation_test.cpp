// Getting about the forms, the lists that they stand for, and what an idle page costs.
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "engine/variables/roles.h"
#include "forms/gadget_data.h"
#include "platform/protocol.h"
#include "platform/protocols/sensor_reader.h"
#include "resources/strings.h"
#include "tests/host/advanced/advanced_test.h"
#include "tests/support/boot_options.h"

namespace {

using namespace std::chrono_literals;

// Open lands on the row that shows the path. Moving to Interrupt first means that a tab which
// remembered its form but not its row would come back to the wrong row and fail.
TEST_F(AdvancedTest, ATabComesBackToTheFormAndTheRowLastSeen) {
  EnterAdvancedMode();
  OpenTab(u"Advanced");
  Open(u"Onboard Devices");
  EXPECT_TRUE(FocusShows(u"Advanced\\Onboard Devices"));
  Reach(u"Interrupt");

  // Right leaves the tab and Left returns to it. Only then does Esc go up a level, where the focus
  // has to be on the row that led into the submenu.
  Press(SCAN_RIGHT);
  Press(SCAN_LEFT);
  EXPECT_TRUE(FocusShows(u"Interrupt"));
  Press(SCAN_ESC);
  EXPECT_EQ(Path(), u"Advanced");
  EXPECT_TRUE(FocusShows(u"Onboard Devices"));
  EXPECT_FALSE(PageShows(u"Advanced\\"));

  // One Tab press leaves the rows for the language, and two more come round to the same row, so
  // three presses in all bring the focus back.
  Press(kTabKey);
  EXPECT_TRUE(FocusShows(u"English"));
  Press(kTabKey, 2);
  EXPECT_TRUE(FocusShows(u"Onboard Devices"));
  EXPECT_TRUE(EqualsFullRedraw());
}

// The path follows the tab that the form was opened from, so the same form is found under Pinnery
// here and under Advanced in the test above. Enter on the path row goes back one level. Advanced
// must still be at its top form afterwards, untouched by the visit through the other tab.
TEST_F(AdvancedTest, ASubmenuOfTheFavouritesLeadsBackToThem) {
  EnterAdvancedMode();
  OpenTab(u"Pinnery");
  Open(u"Onboard Devices");
  EXPECT_TRUE(FocusShows(u"Pinnery\\Onboard Devices"));
  Press(kEnterKey);
  EXPECT_EQ(Path(), u"Pinnery");
  OpenTab(u"Advanced");
  EXPECT_EQ(Path(), u"Advanced");
}

// The package list arrives and goes while Advanced is open, so the tab has to follow both changes
// without being entered again.
TEST_F(AdvancedTest, AFormSetIsListedWhileItIsPublished) {
  EnterAdvancedMode();
  OpenTab(u"Advanced");
  EFI_HII_HANDLE gadget = Hii.Add(forms::gadget::kPackageList);
  Settle();
  const SETUP_PAGE* top = FindPageByHandleAndFormId(gadget, forms::gadget::form::kMain);
  ASSERT_NE(top, nullptr);
  // The title is copied out because it is still needed for PageShows after the package list is
  // removed.
  const std::u16string title{FetchHiiString(gadget, top->Title).view()};
  Open(title);
  EXPECT_EQ(Path(), u"Advanced\\" + title);

  // The form on the screen is the one being removed. Setup has to fall back to the tab's top form,
  // drop the row and still leave some node with the focus, or the keys would have nothing to act
  // on.
  Hii.Remove(gadget);
  Settle();
  EXPECT_EQ(Path(), u"Advanced");
  EXPECT_FALSE(PageShows(title));
  EXPECT_NE(GetFocusedNode(), nullptr);
}

// BootOrder 3, 2, 1 names Gamma, Hidden and Alpha. Without the hidden entry Gamma is option #1 and
// Alpha #2, and no #3 may appear. The variables are set before setup is entered.
TEST_F(AdvancedTest, AHiddenBootOptionTakesNoRowAndNoNumber) {
  const auto add = [this](std::u16string_view variable, std::u16string_view name,
                          uint32_t attributes) {
    const auto path = firmware::Path{}.File(u"\\" + std::u16string{name});
    Variables.Set(variable, kGlobalVariableGuid, LoadOptionBytes(name, path, attributes));
  };
  add(u"Boot0001", u"Alpha", LOAD_OPTION_ACTIVE);
  add(u"Boot0002", u"Hidden", LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN);
  add(u"Boot0003", u"Gamma", LOAD_OPTION_ACTIVE);
  Variables.Set(u"BootOrder", kGlobalVariableGuid, AsBytes(Numbers{3, 2, 1}));
  EnterAdvancedMode();
  OpenTab(u"Boot");

  EXPECT_TRUE(FocusShows(u"Gamma"));
  Press(SCAN_DOWN);
  EXPECT_THAT(FocusedTexts(), testing::ElementsAre(u"Boot Option #2", u"Alpha"));
  EXPECT_FALSE(PageShows(u"#3"));

  // Gamma is looked up inside the focused view because the page also shows it as option #1.
  // Choosing it for #2 swaps it with Alpha, and the hidden entry keeps its middle place: 3, 2, 1
  // becomes 1, 2, 3.
  Using = Hand::Pointer;
  Open(u"Boot Option #2");
  Click(*FindText(u"Gamma", FocusedView()));
  EXPECT_EQ(ToNumbers(CachedVariable(kBootOrderVariable)), (Numbers{1, 2, 3}));

  // The override rows follow the new order and leave the hidden option out as well. The distance
  // check has to stop the test first: a missing heading gives a distance of 0, and the span would
  // then read past the end.
  Press(SCAN_END);
  const std::vector<std::u16string> texts = PageTexts();
  const auto overrides = std::ranges::find(texts, u"Boot Override");
  ASSERT_GE(texts.end() - overrides, 3);
  EXPECT_THAT((std::span{overrides + 1, 2}), testing::ElementsAre(u"Alpha", u"Gamma"));
}

// The date and the time on Main open the page that sets the clock, from the keyboard as from the
// pointer.
TEST_F(AdvancedTest, TheDateAndTimeOnMainOpenThePageThatSetsTheClock) {
  EnterAdvancedMode();
  OpenTab(u"Main");
  // Cancel has to return to the row that opened the page, so each of the four rounds starts from a
  // known place.
  for (const Hand hand : {Hand::Keyboard, Hand::Pointer}) {
    Using = hand;
    for (const std::u16string_view row : {u"System Date", u"System Time"}) {
      Open(row);
      EXPECT_TRUE(PageShows(u"System Date & Time setting"))
          << (row == u"System Date" ? "date" : "time");
      ClickOn(u"Cancel");
      EXPECT_TRUE(FocusShows(row)) << (row == u"System Date" ? "date" : "time");
    }
  }
}

// The two texts are planted in the second language only, one in the form's own strings and one in
// the setup module's. Seeing both proves that the forms and the frame around them change together.
TEST_F(AdvancedTest, TheLanguageChangesAtOnceAndADiscardTakesItBack) {
  EnterAdvancedMode();
  const std::string_view second = gLanguageList[1].Code;
  const SETUP_CONTROL& link = Control(u"Security");
  SetHiiStringInLanguage(link.HiiHandle, link.Prompt, second, u"A row of the form");
  SetHiiStringInLanguage(gModuleHiiHandle, static_cast<EFI_STRING_ID>(Str::HotKeysButton), second,
                         u"A button of the frame");

  Pick(u"System Language", {}, 1);
  Press(SCAN_END);
  EXPECT_TRUE(PageShows(u"A row of the form"));
  EXPECT_TRUE(PageShows(u"A button of the frame"));

  // F2 asks before it discards, and Enter takes the button that has the focus. The edit was never
  // saved, so the first language has to be back at once, with the focus still on the row that End
  // reached.
  Press(SCAN_F2);
  Press(kEnterKey);
  EXPECT_TRUE(PageShows(u"Hot Keys"));
  EXPECT_TRUE(FocusShows(u"Security"));
}

// The first half shows that an idle page does refresh, since otherwise drawing nothing at all
// would pass the second half.
TEST_F(AdvancedTest, AnIdlePageDrawsOnlyWhatChanges) {
  EnterAdvancedMode();
  const std::vector<std::u16string> before = PageTexts();
  Wait(2s);
  EXPECT_NE(PageTexts(), before) << "the time row stands still";

  // The count is cleared only after 15 seconds on the tab, so the drawing done on opening it is
  // left out. The limit is 180 * 608 = 109440 pixels for the whole five seconds, so a single
  // repaint of an area that size fails.
  OpenTab(u"Boot");
  Wait(15s);
  Display.Count = {};
  Wait(5s);
  constexpr size_t kMonitorPanelPixels = 180 * 608;
  EXPECT_LT(Display.Count.PixelsWritten, kMonitorPanelPixels);
}

// F1 asks as the exit actions do, and either button goes back to where the user was.
TEST_F(AdvancedTest, TheKeysHelpOffersOkAndCancelOnTheAdvancedPagesAlone) {
  EnterSetup();
  Press(SCAN_F1);
  EXPECT_FALSE(PageShows(u"General Help"));
  Press(SCAN_F7);
  OpenTab(u"Boot");
  // The focused texts are noted before the help opens, so both buttons are held to the same place.
  const std::vector<std::u16string> focused = FocusedTexts();
  for (const std::u16string_view button : {u"Ok", u"Cancel"}) {
    Press(SCAN_F1);
    EXPECT_TRUE(PageShows(u"F12: Print Screen"));
    ClickOn(button);
    EXPECT_FALSE(PageShows(u"General Help"));
    EXPECT_EQ(FocusedTexts(), focused);
  }
  Press(SCAN_F3);
  Press(SCAN_F1);
  EXPECT_FALSE(PageShows(u"General Help"));
}

// The readers capture nothing, so the temperature lives in a global that the test can change while
// setup runs. It is in tenths of a degree: 400 shows as 40°C and 620 as 62°C.
constinit int32_t gTenths = 400;
constexpr SENSOR_READER_PROTOCOL kScriptedSensors{
    [](Sensor) { return gTenths; }, [](Sensor) { return 1500; }, [](Sensor) { return 1200; }};

// The platform asks for reading sensors to wait, not for every question that a timer reads.
TEST_F(AdvancedTest, WhileThePlatformIsBusyOnlyTheMonitorsReadingsWait) {
  InstallProtocol(&kScriptedSensors);  // before the board's own
  EnterAdvancedMode();
  OpenTab(u"Monitor");
  EXPECT_TRUE(PageShows(u"40°C"));
  Pointer.Busy = true;
  gTenths = 620;
  Wait(2s);
  EXPECT_FALSE(PageShows(u"62°C"));

  // The platform is still busy here, and the time row has to go on changing all the same.
  OpenTab(u"Main");
  std::vector<std::u16string> before = PageTexts();
  Wait(2s);
  EXPECT_NE(PageTexts(), before) << "the time row stands still";

  OpenTab(u"Monitor");
  // Busy ends only once the Monitor tab is open again, and two seconds later the new reading has
  // to be on the page.
  Pointer.Busy = false;
  Wait(2s);
  EXPECT_TRUE(PageShows(u"62°C"));
}

}  // namespace
