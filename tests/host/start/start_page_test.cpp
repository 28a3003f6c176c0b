// The start page as the user meets it: its readings, its choices, and the frames' overlays.
#include "setupapp/pages/start_page.h"

#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "forms/board.h"
#include "gui/controls/busy_indicator.h"
#include "gui/controls/line_graph.h"
#include "gui/text_element.h"
#include "platform/load_option.h"
#include "platform/pending_variable.h"
#include "platform/protocol.h"
#include "platform/protocols/key_code.h"
#include "platform/protocols/memory_modules.h"
#include "platform/protocols/sensor_reader.h"
#include "post/password/access.h"
#include "setupapp/display.h"
#include "setupapp/exit_actions.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/hardware/readings.h"
#include "tests/support/boot_options.h"
#include "tests/support/setup_test.h"

namespace {

using namespace std::chrono_literals;
using firmware::Path;
using forms::board::Overclocking;
using testing::Contains;
using testing::ElementsAre;
using Settings = forms::board::Setup;

class StartPageTest : public SetupTest {
 protected:
  template <typename Store>
  Store Stored() const {
    return ReadAt<Store>(Variables.Data(Store::kName, Store::kGuid), 0).value();
  }

  static ELEMENT_NODE& FirstOfType(LayoutType type) {
    return *FindNode(gVyPage.get(), [&](const auto& node) { return node.ControlType == type; });
  }

  void SaveAndReset() {
    Press(SCAN_F10);
    ClickOn(u"Ok");
    ASSERT_EQ(Ended(), Ending::Reset);
  }

  // The arrows are to both sides of the mode's name.
  void ClickNextMode(std::u16string_view name) {
    const gfx::IntRect label = TextView(name).GetBounds();
    Click(label.Right + 24, label.Top + 8);
  }
};

TEST_F(StartPageTest, ShowsTheMachineAndSwitchesModes) {
  Processor.SetBrand("  Example Eight-Core Processor");
  EnterSetup();
  ASSERT_EQ(gCurrentPage.get(), gVyPage.get());
  SaveScreenshot("start_page");
  EXPECT_THAT(PageTexts(),
              testing::IsSupersetOf({u"Example Eight-Core Processor", u"Speed: 3600 MHz",
                                     u"Memory: 16384 MB (DDR4 2666MHz)",
                                     u"DIMM_B1: Reference 8192MB 2666MHz", u"SATA6G_4: N/A",
                                     u"M.2: N/A", u"Normal", u"N/A"}));
  for (const auto* unit : {u"°C", u" RPM", u" V"}) EXPECT_TRUE(PageShows(unit));

  Press(SCAN_F7);
  ASSERT_TRUE(IsAdvancedFrame(gCurrentPage));
  EXPECT_THAT(PageTexts(), testing::IsSupersetOf({u"100.0 MHz", u"36x", u"16384 MB"}));
  Press(SCAN_F7);
  EXPECT_EQ(gCurrentPage.get(), gVyPage.get());
}

constinit int32_t gTenths = 400;
constinit int32_t gRpm = 1500;
constexpr SENSOR_READER_PROTOCOL kScriptedSensors{
    [](Sensor) { return gTenths; }, [](Sensor) { return gRpm; }, [](Sensor) { return 1200; }};

TEST_F(StartPageTest, FollowsTheSensors) {
  InstallProtocol(&kScriptedSensors);  // before the board's own
  EnterSetup();
  const auto& samples = FirstOfType(LayoutType::LineGraph).WidgetAs<CLineGraph>()->Samples;
  const auto* fan = FindNode(gVyPage.get(), [](const ELEMENT_NODE& node) {
                      return node.ControlType == LayoutType::BusyIndicator && node.Parent->Parent;
                    })->WidgetAs<CBusyIndicator>();
  EXPECT_TRUE(fan->IsRunning());
  EXPECT_FALSE(Shows(kWarningSequence));

  gTenths = 850;
  gRpm = 0;
  Wait(2200ms);
  EXPECT_TRUE(Shows(std::u16string{kWarningSequence} + u"85°C"));
  EXPECT_FALSE(PageShows(u"RPM"));
  EXPECT_FALSE(fan->IsRunning());
  EXPECT_THAT(std::span{samples}.last(2), ElementsAre(85, 85));
  EXPECT_EQ(samples[samples.size() - 5], 40);

  Press(SCAN_F7);
  gTenths = 620;
  Wait(2400ms);
  EXPECT_THAT(PageTexts(), Contains(u"62°C"));
}

TEST_F(StartPageTest, RedrawsOnlyWhatMoves) {
  EnterSetup();
  Display.Count = {};
  Wait(1s);
  // The two waves and the fans take a tenth of the screen, at most thirty times a second.
  EXPECT_LT(Display.Count.PixelsWritten, size_t{3} * 1024 * 768);
  EXPECT_TRUE(EqualsFullRedraw());
}

TEST_F(StartPageTest, TheTuningModeAndMemoryProfileAreSaved) {
  EnterSetup();
  ClickNextMode(u"Normal");
  ClickNextMode(u"VORN Optimal");
  EXPECT_TRUE(PageShows(u"Power Saving"));
  Click(*FirstOfType(LayoutType::DropDown).View);
  ClickOn(u"Profile#2");
  EXPECT_TRUE(PageShows(u"DDR4-3600"));
  SaveAndReset();
  EXPECT_EQ(Stored<Settings>().PerformanceMode, 0);
  EXPECT_EQ(Stored<Overclocking>().PowerSaving, 1);
  EXPECT_EQ(uint32_t{Stored<Overclocking>().MemoryClock}, 3600U);
}

// A driver whose profile outlasts the defaults, as one that keeps it elsewhere would.
constinit uint8_t gKeptProfile = 1;
constinit MEMORY_PROFILE_PROTOCOL gKeptProfiles{
    [] { return MemoryProfileKind::Both; }, [](uint8_t index) { gKeptProfile = index; },
    [](uint8_t* index) { *index = gKeptProfile; }, u"Kept-3600"};

TEST_F(StartPageTest, LoadedDefaultsShowTheMemoryProfileDisabledUntilThePageIsShownAgain) {
  InstallProtocol(&gKeptProfiles);  // before the board's own
  EnterSetup();
  EXPECT_THAT(PageTexts(), testing::IsSupersetOf({u"Kept-3600", u"Profile#2"}));
  Press(SCAN_F5);
  ClickOn(u"Ok");
  EXPECT_FALSE(PageShows(u"Kept-3600"));
  EXPECT_FALSE(PageShows(u"Profile#2"));
  EXPECT_EQ(gKeptProfile, 1);

  Press(SCAN_F7);
  Press(SCAN_F7);
  EXPECT_TRUE(PageShows(u"Kept-3600"));
  Press(SCAN_F5);
  ClickOn(u"Ok");
  EXPECT_FALSE(PageShows(u"Kept-3600"));
  Click(*FirstOfType(LayoutType::DropDown).View);
  ClickOn(u"Profile#1");
  EXPECT_EQ(gKeptProfile, 0);
  EXPECT_TRUE(PageShows(u"Kept-3600"));
}

// The review holds the user's changes to the rights of the forms, which loads no defaults.
TEST_F(StartPageTest, TheReviewOfTheUsersChangesKeepsTheMemoryProfileShown) {
  gKeptProfile = 1;
  InstallProtocol(&gKeptProfiles);
  EnterSetup();
  GrantAccessInsideSetup(AccessLevel::Restricted);
  RunInsideSetup(RefreshMainPages);
  Press(SCAN_F10);
  Press(SCAN_ESC);
  ASSERT_EQ(gCurrentPage.get(), gVyPage.get());
  EXPECT_TRUE(PageShows(u"Kept-3600"));
}

TEST_F(StartPageTest, EditsByHandMakeTheModeCustomizedUntilDefaultsAreLoaded) {
  EnterAdvancedMode();
  FindPending<Overclocking>()->AutomaticTuning = 1;
  Press(SCAN_F7);
  EXPECT_TRUE(PageShows(u"Customized"));
  Press(SCAN_F5);
  ClickOn(u"Ok");
  EXPECT_TRUE(PageShows(u"Normal"));
}

TEST_F(StartPageTest, TheKeyboardReachesEveryCard) {
  EnterSetup();
  // Tab goes from group to group, and the arrows within one.
  FocusOn(u"English", kTabKey);
  FocusOn(u"Search on FAQ", SCAN_RIGHT);
  for (const auto* text : {u"Aerix Control", u"Disabled", u"Switch all", u"Boot Menu(F8)"}) {
    FocusOn(text, kTabKey);
  }
  FocusOn(u"Aerix Control", SCAN_UP);
  FocusOn(u"Save & Exit(F10)", SCAN_RIGHT);
}

TEST_F(StartPageTest, TheLanguageListChoosesOrIsLeft) {
  EnterSetup();
  const auto language = [this] { return Variables.Data(u"PlatformLang", kGlobalVariableGuid); };
  const auto before = language();
  ClickOn(u"English");
  EXPECT_NE(gCurrentPage.get(), gVyPage.get());
  Click(600, 400);
  EXPECT_EQ(gCurrentPage.get(), gVyPage.get());
  EXPECT_EQ(language(), before);

  ClickOn(u"English");
  Press(SCAN_DOWN);
  Press(kEnterKey);
  EXPECT_EQ(gCurrentPage.get(), gVyPage.get());
  EXPECT_NE(language(), before);
}

TEST_F(StartPageTest, TheFaqShowsUnderThePointerAndStaysAfterAClick) {
  const auto shown = [] { return Shows(u"more answers"); };
  EnterSetup();
  MoveTo(TextView(u"Search on FAQ"));
  EXPECT_TRUE(shown());
  MoveTo(600, 40);
  EXPECT_FALSE(shown());
  ClickOn(u"Search on FAQ");
  MoveTo(600, 40);
  EXPECT_TRUE(shown());
  Press(SCAN_F7);
  EXPECT_FALSE(shown());
}

TEST_F(StartPageTest, BothFanPageButtonsTellWhatTheyOpen) {
  const auto shown = [] { return Shows(u"Adjust your CPU & chassis fan"); };
  EnterSetup();
  MoveTo(TextView(u"Aerix Control"));
  EXPECT_TRUE(shown());
  SaveScreenshot("start_page_fan_tooltip");
  MoveTo(600, 40);
  EXPECT_FALSE(shown());
  Press(SCAN_F7);
  MoveTo(TextView(u"Aerix Control(F6)"));
  EXPECT_TRUE(shown());
}

TEST_F(StartPageTest, ToolButtonsOfBothModesShowTheirTooltipsUnderThePointer) {
  const auto hover = [this](std::u16string_view button, std::u16string_view tooltip) {
    MoveTo(TextView(button));
    EXPECT_TRUE(Shows(tooltip));
    MoveTo(600, 400);
    EXPECT_FALSE(Shows(tooltip));
  };
  EnterSetup();
  hover(u"English", u"Select your preferred language");
  Press(SCAN_F7);
  hover(u"Hot Keys", u"Display the hot keys list.");
}

constinit int gScriptedF7Presses = 0;

EFI_STATUS ReadScriptedKey(KEY_CODE_PROTOCOL* /*self*/, KeyRecord* key) {
  if (gScriptedF7Presses == 0) return EFI_NOT_READY;
  --gScriptedF7Presses;
  *key = KeyRecord{.ScanCode = SCAN_F7};
  return EFI_SUCCESS;
}

TEST_F(StartPageTest, AKeyboardThatItsDriverReinstallsIsHeard) {
  EnterSetup();
  static KEY_CODE_PROTOCOL replacement{[](KEY_CODE_PROTOCOL*, bool) { return EFI_SUCCESS; },
                                       ReadScriptedKey, nullptr};
  auto* const original = HandleProtocol<KEY_CODE_PROTOCOL>(gST->ConsoleInHandle);
  ASSERT_NE(original, nullptr);
  const auto reinstall = [](KEY_CODE_PROTOCOL* from, KEY_CODE_PROTOCOL* to) {
    ASSERT_EQ(
        gBS->ReinstallProtocolInterface(gST->ConsoleInHandle, &KEY_CODE_PROTOCOL::kGuid, from, to),
        EFI_SUCCESS);
  };
  reinstall(original, &replacement);
  gScriptedF7Presses = 1;
  Pass(3);
  EXPECT_EQ(gScriptedF7Presses, 0);
  EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));
  reinstall(&replacement, original);
  Press(SCAN_F7);
  EXPECT_EQ(gCurrentPage.get(), gVyPage.get());
}

// Options A to L, of which B is hidden and L inactive.
// A name of more lines than its row has keeps its start and ends in an ellipsis.
TEST_F(StartPageTest, ALongBootNameKeepsItsStart) {
  constexpr EFI_GUID kAbsentPartition{9, 8, 7, {6}};
  const std::u16string name =
      u"Operating System Loader on the Second Partition of Drive 2 (Recovery Copy)";
  Variables.Set(u"Boot0001", kGlobalVariableGuid,
                LoadOptionBytes(name, Path{}.Partition(1, kAbsentPartition).File(u"\\l.efi")));
  Variables.Set(kBootOrderName, kGlobalVariableGuid, AsBytes(Numbers{1}));
  EnterSetup();
  SaveScreenshot("long_boot_name");
  const auto* text = TextView(u"Operating System").GetControllerAs<CTextElement>();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->GetText().ends_with(u"(Drive not present)"));
  const WideString shown = text->GetShownText();
  EXPECT_TRUE(shown.view().starts_with(u"Operating System Loader on the")) << Narrow(shown).view();
  EXPECT_TRUE(shown.view().ends_with(u"...")) << Narrow(shown).view();
  EXPECT_LT(shown.size(), text->GetText().size());
}

class BootListTest : public StartPageTest {
 protected:
  void SetUp() override {
    constexpr EFI_GUID kPartition{1, 2, 3, {4}};
    auto& disk = AddDisk(Path::SataDrive().Partition(1, kPartition));
    Numbers order;
    for (uint16_t number = 1; number <= 12; ++number) {
      const std::u16string name = u"System " + std::u16string(1, u'A' + number - 1);
      const auto start = [=, this](EFI_HANDLE, EFI_SYSTEM_TABLE*) -> EFI_STATUS {
        Started = name;
        return EFI_LOAD_ERROR;
      };
      disk.Files.Put(u"\\" + name, Images.NewExecutable({start, false, {}}));
      const uint32_t attributes = number == 12 ? 0 : LOAD_OPTION_ACTIVE | (number == 2 ? 8 : 0);
      Options.push_back(
          LoadOptionBytes(name, Path{}.Partition(1, kPartition).File(u"\\" + name), attributes));
      Variables.Set(OptionName{u"Boot", number}.c_str(), kGlobalVariableGuid, Options.back());
      order.push_back(number);
    }
    Variables.Set(kBootOrderName, kGlobalVariableGuid, AsBytes(order));
    EnterSetup();
  }

  void DragOnto(std::u16string_view row, std::u16string_view place) {
    const int32_t distance = TextView(row).GetRelativeY(TextView(place));
    MoveTo(TextView(row));
    Drag(0, distance);
  }

  Numbers StoredOrder() const {
    return ToNumbers(Variables.Data(kBootOrderName, kGlobalVariableGuid));
  }

  std::vector<firmware::Bytes> Options;
  std::u16string Started;
};

TEST_F(BootListTest, ADragPermutesOnlyTheShownOptions) {
  EXPECT_FALSE(PageShows(u"System K"));
  ClickOn(u"Switch all");
  EXPECT_TRUE(PageShows(u"System K"));
  for (const auto* text : {u"System B", u"System L", u"Normal"}) EXPECT_FALSE(PageShows(text));

  DragOnto(u"System D", u"System A");
  SaveAndReset();
  EXPECT_THAT(StoredOrder(), ElementsAre(4, 2, 1, 3, 5, 6, 7, 8, 9, 10, 11, 12));
  for (uint16_t number = 1; number <= Options.size(); ++number) {
    EXPECT_EQ(Variables.Data(OptionName{u"Boot", number}.c_str(), kGlobalVariableGuid),
              Options[number - 1]);
  }
}

TEST_F(BootListTest, ALaterEditInAdvancedModeWins) {
  DragOnto(u"System D", u"System A");
  Press(SCAN_F7);
  EXPECT_EQ(ToNumbers(CachedVariable(kBootOrderVariable)).front(), 4);
  EXPECT_EQ(StoredOrder().front(), 1);
  SetCachedValue(kBootOrderVariable, 0, BytesOf(uint16_t{7}));
  SaveAndReset();
  EXPECT_THAT(StoredOrder(), ElementsAre(7, 2, 1, 3, 5, 6, 4, 8, 9, 10, 11, 12));
}

TEST_F(BootListTest, ADiscardedDragIsNotCommittedAgain) {
  DragOnto(u"System D", u"System A");
  Press(SCAN_F7);
  RunExitAction(ExitAction::LoadPreviousValues);
  ClickOn(u"Ok");
  EXPECT_EQ(ToNumbers(CachedVariable(kBootOrderVariable)).front(), 1);
  SaveAndReset();
  EXPECT_THAT(StoredOrder(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
}

TEST_F(BootListTest, EachRowOfTheBootMenuStartsWhatItNames) {
  DragOnto(u"System D", u"System A");
  Press(SCAN_F7, 2);
  for (const std::u16string name : {u"System A", u"System C", u"System D", u"System F"}) {
    Press(SCAN_F8);
    ClickOn(name);
    EXPECT_EQ(Started, name);
    EXPECT_TRUE(Shows(name + u" could not be booted (Load Error)."));
    Press(kEnterKey);
  }
}

}  // namespace
