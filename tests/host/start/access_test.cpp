// What the user password leaves the user: every path to a stored setting, a boot or the fan chip
// holds to the rights that the board's forms give, and the administrator keeps every path.
#include "post/password/access.h"

#include "board/board.h"
#include "engine/form_browser.h"
#include "engine/password_encoding.h"
#include "engine/questions/conditions.h"
#include "engine/questions/storage.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "engine/variables/changes.h"
#include "forms/board.h"
#include "platform/load_option.h"
#include "platform/pending_variable.h"
#include "platform/protocols/fan_chip.h"
#include "platform/variable.h"
#include "setupapp/display.h"
#include "setupapp/exit_actions.h"
#include "setupapp/pages/start_page.h"
#include "tests/support/boot_options.h"
#include "tests/support/setup_test.h"

namespace {

using forms::board::Overclocking;
using Settings = forms::board::Setup;
using firmware::Bytes;
using firmware::Ending;

constexpr size_t kPasswordFieldSize = 40;

class AccessTest : public SetupTest {
 public:
  // For the paths, which are written as a table of functions.
  using SetupTest::Click;
  using SetupTest::ClickOn;
  using SetupTest::Ended;
  using SetupTest::PageShows;
  using SetupTest::Press;
  using SetupTest::RunInsideSetup;
  using SetupTest::SaveScreenshot;
  using SetupTest::TextView;

  // As when setup opens for a program's SendForm after a password was typed at start-up, with
  // both set.
  void GrantAccess(AccessLevel level) {
    StorePasswords();
    RunInsideSetup([] { RefreshCachedVariable(kEngineSettingsVariable); });
    GrantAccessInsideSetup(level);
    RunInsideSetup(RefreshMainPages);
  }

  // "user-pass" and "admin-pass".
  void StorePasswords() {
    const SETUP_VARIABLE& engine = *GetSetupVariable(kEngineSettingsVariable);
    Bytes settings = Stored(engine.Name, engine.Guid);
    settings.resize(sizeof(ENGINE_SETTINGS));
    for (const auto& [field, text] :
         {std::pair{size_t{0}, u"user-pass"}, {kPasswordFieldSize, u"admin-pass"}}) {
      std::u16string encoded = text;
      encoded.resize(ENGINE_SETTINGS::kPasswordLength);
      EncodePassword(encoded, {});
      std::memcpy(settings.data() + field, encoded.data(), kPasswordFieldSize);
    }
    Variables.Set(engine.Name, engine.Guid, settings, kStoredBootOnly);
  }

  Bytes Stored(const char16_t* name, const EFI_GUID& guid) const {
    return Variables.Data(name, guid);
  }

  // The arrows are to both sides of the mode's name.
  void ClickNextMode(std::u16string_view name) {
    const gfx::IntRect label = TextView(name).GetBounds();
    Click(label.Right + 24, label.Top + 8);
  }

  void ClickIfShown(std::u16string_view text) {
    if (PageShows(text)) ClickOn(text);
  }

  // Two options that the boot lists show, and a shell beside them.
  void AddBootOptions() {
    constexpr EFI_GUID kPartition{1, 2, 3, {4}};
    auto& disk = AddDisk(firmware::Path::SataDrive().Partition(1, kPartition));
    const auto returns = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_ABORTED; };
    for (const uint16_t number : {1, 2}) {
      const std::u16string name = u"System " + std::u16string(1, u'A' + number - 1);
      disk.Files.Put(u"\\" + name, Images.NewExecutable({returns, false, {}}));
      Variables.Set(
          OptionName{u"Boot", number}.c_str(), kGlobalVariableGuid,
          LoadOptionBytes(name, firmware::Path{}.Partition(1, kPartition).File(u"\\" + name)));
    }
    disk.Files.Put(u"\\shell.efi", Images.NewExecutable({returns, false, {}}));
    Variables.Set(kBootOrderName, kGlobalVariableGuid, kOrder);
  }

  void DragOnto(std::u16string_view row, std::u16string_view place) {
    const int32_t distance = TextView(row).GetRelativeY(TextView(place));
    MoveTo(TextView(row));
    Drag(0, distance);
  }

  // Esc and Ok on the advanced mode lead to the front page.
  void OpenFrontPage() {
    Press(SCAN_F7);
    Press(SCAN_ESC);
    ClickOn(u"Ok");
  }

  void SaveAndReset() {
    Press(SCAN_F10);
    ClickOn(u"Ok");
    ASSERT_EQ(Ended(), Ending::Reset);
  }

  // Stop, temperatures, duty and slope of each fan's first segment.
  static std::vector<int> FanRegisters() {
    std::vector<int> registers;
    auto* chip = LocateProtocol<FAN_CHIP_REGISTER_PROTOCOL>();
    for (int fan = 0; fan < 3; ++fan) {
      for (int index = 0x60 + 8 * fan; index < 0x65 + 8 * fan; ++index) {
        uint8_t value = 0;
        chip->Read(0, static_cast<uint8_t>(index), &value);
        registers.push_back(value);
      }
    }
    return registers;
  }

  void ClickFanOff() {
    const gfx::IntRect label = TextView(u"Fan off").GetBounds();
    Click(label.Left - 20, label.Top + 10);
  }

  // What the machine holds, taken before a path and compared after it.
  struct Holdings {
    Bytes Setup;
    Bytes Tuning;
    Bytes BootOrder;
    Bytes Fans;
    std::vector<int> Chip;
    size_t Started = 0;
  };

  Holdings Take() const {
    return {Stored(Settings::kName, Settings::kGuid),
            Stored(Overclocking::kName, Overclocking::kGuid),
            Stored(kBootOrderName, kGlobalVariableGuid),
            Stored(u"Aerix", Settings::kGuid),
            FanRegisters(),
            Images.Started.size()};
  }

  const Bytes kOrder{1, 0, 2, 0};

  // The fan page and a profile write the cache directly, as other drivers may.
  static void ChangeWhatNoQuestionOffersTheUser() {
    FindPending<Overclocking>()->AutomaticTuning = 1;
  }

  // The user's own password is the user's to change.
  static void ChangeTheUserPassword() {
    const MutableByteSpan settings = CachedVariable(kEngineSettingsVariable);
    ASSERT_GE(settings.size(), kPasswordFieldSize);
    std::ranges::fill(settings.first(kPasswordFieldSize), uint8_t{0x5A});
  }

  Bytes StoredUserPassword() const {
    const SETUP_VARIABLE& engine = *GetSetupVariable(kEngineSettingsVariable);
    const Bytes settings = Stored(engine.Name, engine.Guid);
    return {settings.begin(), settings.begin() + kPasswordFieldSize};
  }
};

// One way to an effect, from the start page, and how to tell that it came about.
struct AccessPath {
  const char* Name;
  void (*Walk)(AccessTest& test);
  // It may go on to save, to see whether the save stores what the page showed.
  bool (*TookEffect)(AccessTest& test, const AccessTest::Holdings& before);
  bool OpenToUser = false;
};

void PrintTo(const AccessPath& path, std::ostream* out) { *out << path.Name; }

bool StartedAProgram(AccessTest& test, const AccessTest::Holdings& before) {
  return test.Take().Started > before.Started;
}

bool ChangedTheBootOrder(AccessTest& test, const AccessTest::Holdings& before) {
  return test.Take().BootOrder != before.BootOrder;
}

bool ChangedTheTuning(AccessTest& test, const AccessTest::Holdings& before) {
  const AccessTest::Holdings after = test.Take();
  return after.Setup != before.Setup || after.Tuning != before.Tuning;
}

bool ReachedTheFans(AccessTest& test, const AccessTest::Holdings& before) {
  const AccessTest::Holdings after = test.Take();
  return after.Chip != before.Chip || after.Fans != before.Fans;
}

// A page that shows a change that the save then drops tells the user what did not happen.
bool ShownAndStored(AccessTest& test, const AccessTest::Holdings& before, bool shown,
                    bool (*stored)(AccessTest&, const AccessTest::Holdings&)) {
  test.SaveAndReset();
  EXPECT_EQ(stored(test, before), shown) << "what the page showed is not what was stored";
  return shown;
}

bool ShowsAbove(std::u16string_view upper, std::u16string_view lower) {
  return AccessTest::TextView(upper).GetBounds().Top < AccessTest::TextView(lower).GetBounds().Top;
}

bool AskedToLoadDefaults(AccessTest& /*test*/, const AccessTest::Holdings& /*before*/) {
  return AccessTest::PageShows(u"Load Optimized Defaults?");
}

// Each path that leaves setup open ends with a save, so that what it changed would be stored.
const AccessPath kPaths[] = {
    {"BootOrderTile",
     [](AccessTest& test) {
       test.OpenFrontPage();
       test.ClickOn(u"Boot Order");
       test.SaveScreenshot(gAccessLevel == AccessLevel::Restricted ? "access_boot_order_user"
                                                                   : "access_boot_order_admin");
       test.DragOnto(u"System B", u"System A");
       test.Press(SCAN_ESC);
       test.ClickOn(u"Ok");
     },
     ChangedTheBootOrder},
    {"ShellTile",
     [](AccessTest& test) {
       test.OpenFrontPage();
       test.SaveScreenshot(gAccessLevel == AccessLevel::Restricted ? "access_front_user"
                                                                   : "access_front_admin");
       test.ClickOn(u"UEFI Shell");
     },
     StartedAProgram},
    {"BbsMenuTile",
     [](AccessTest& test) {
       test.OpenFrontPage();
       test.ClickOn(u"BBS Menu");
       test.ClickIfShown(u"System A");
     },
     StartedAProgram},
    {"BootMenuKey",
     [](AccessTest& test) {
       test.Press(SCAN_F8);
       test.ClickIfShown(u"System A");
     },
     StartedAProgram},
    {"BootMenuButton",
     [](AccessTest& test) {
       test.ClickOn(u"Boot Menu(F8)");
       test.ClickIfShown(u"System A");
     },
     StartedAProgram},
    {"StartPageBootList", [](AccessTest& test) { test.DragOnto(u"System B", u"System A"); },
     [](AccessTest& test, const AccessTest::Holdings& before) {
       return ShownAndStored(test, before, ShowsAbove(u"System B", u"System A"),
                             ChangedTheBootOrder);
     }},
    {"TuningArrows", [](AccessTest& test) { test.ClickNextMode(u"Normal"); },
     [](AccessTest& test, const AccessTest::Holdings& before) {
       return ShownAndStored(test, before, AccessTest::PageShows(u"VORN Optimal"),
                             ChangedTheTuning);
     }},
    {"MemoryProfile",
     [](AccessTest& test) {
       test.Click(*FindNode(gVyPage.get(), [](const ELEMENT_NODE& node) {
                     return node.ControlType == LayoutType::DropDown;
                   })->View);
       test.ClickIfShown(u"Profile#1");
     },
     [](AccessTest& test, const AccessTest::Holdings& before) {
       return ShownAndStored(test, before, AccessTest::PageShows(u"DDR4-3200 1.35V"),
                             ChangedTheTuning);
     }},
    {"FanProfile",
     [](AccessTest& test) {
       test.Press(SCAN_F6);
       test.SaveScreenshot(gAccessLevel == AccessLevel::Restricted ? "access_fans_user"
                                                                   : "access_fans_admin");
       test.ClickOn(u"Turbo");
       test.ClickOn(u"Exit (ESC)");
       test.SaveAndReset();
     },
     ReachedTheFans},
    {"FanOff",
     [](AccessTest& test) {
       test.Press(SCAN_F6);
       test.ClickOn(u"CHA1 FAN");
       test.ClickOn(u"Manual");
       test.ClickFanOff();
       test.ClickOn(u"Apply");
       test.ClickOn(u"Exit (ESC)");
       test.SaveAndReset();
     },
     ReachedTheFans},
    {"DefaultsKey", [](AccessTest& test) { test.Press(SCAN_F5); }, AskedToLoadDefaults},
    {"DefaultButton", [](AccessTest& test) { test.ClickOn(u"Default(F5)"); }, AskedToLoadDefaults},
    {"FlashUtility",
     [](AccessTest& test) {
       test.RunInsideSetup([] { RunExitAction(ExitAction::OpenFlashUtility); });
     },
     [](AccessTest& /*test*/, const AccessTest::Holdings& /*before*/) {
       return gCurrentPage.get() != gVyPage.get();
     }},
    {"ADriverBesideTheForms",
     [](AccessTest& test) {
       test.RunInsideSetup(AccessTest::ChangeWhatNoQuestionOffersTheUser);
       test.Press(SCAN_F10);
       test.SaveScreenshot(gAccessLevel == AccessLevel::Restricted
                               ? "access_user_changes"
                               : "access_administrator_changes");
       // The list says what the save will store.
       EXPECT_EQ(AccessTest::PageShows(u"Automatic Overclocking [Disabled]->[Enabled]"),
                 gAccessLevel != AccessLevel::Restricted);
       test.ClickOn(u"Ok");
       ASSERT_EQ(test.Ended(), Ending::Reset);
     },
     ChangedTheTuning},
    {"TheUsersOwnPassword",
     [](AccessTest& test) {
       test.RunInsideSetup(AccessTest::ChangeTheUserPassword);
       test.SaveAndReset();
     },
     [](AccessTest& test, const AccessTest::Holdings& /*before*/) {
       return test.StoredUserPassword() == Bytes(kPasswordFieldSize, 0x5A);
     },
     true},
};

class AccessPathTest : public AccessTest,
                       public testing::WithParamInterface<std::tuple<AccessPath, AccessLevel>> {};

std::string NamePath(const testing::TestParamInfo<AccessPathTest::ParamType>& info) {
  const auto& [path, level] = info.param;
  return std::string{path.Name} + (level == AccessLevel::Restricted ? "_User" : "_Administrator");
}

INSTANTIATE_TEST_SUITE_P(Paths, AccessPathTest,
                         testing::Combine(testing::ValuesIn(kPaths),
                                          testing::Values(AccessLevel::Restricted,
                                                          AccessLevel::Full)),
                         NamePath);

// Under the user password a path does nothing that the forms do not leave the user; the
// administrator's does what it always did.
TEST_P(AccessPathTest, HoldsToTheRightsOfTheForms) {
  const auto& [path, level] = GetParam();
  const bool user = level == AccessLevel::Restricted;
  AddBootOptions();
  EnterSetup();
  ASSERT_EQ(gCurrentPage.get(), gVyPage.get());
  GrantAccess(level);
  if (user) SaveScreenshot("access_start_user");
  const Holdings before = Take();

  path.Walk(*this);
  EXPECT_EQ(path.TookEffect(*this, before), !user || path.OpenToUser);
  if (!user) return;
  const Holdings after = Take();
  EXPECT_EQ(after.Setup, before.Setup);
  EXPECT_EQ(after.Tuning, before.Tuning);
  EXPECT_EQ(after.BootOrder, before.BootOrder);
  EXPECT_EQ(after.Fans, before.Fans);
  EXPECT_EQ(after.Chip, before.Chip);
}

// A program that writes the variable in which the forms read the level, and then shows the board's
// forms, gets what the user's password gave: the forms show the user's level, and neither their
// greying nor the save lets it change what they keep from the user.
TEST_F(AccessTest, AProgramThatWritesTheLevelGetsTheUsersForms) {
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  StorePasswords();
  RefreshCachedVariable(kEngineSettingsVariable);
  const auto program = [](EFI_HANDLE /*image*/, EFI_SYSTEM_TABLE* /*table*/) {
    uint8_t administrator = 0;
    EFI_GUID access = forms::board::SystemAccess::kGuid;
    gRT->SetVariable(const_cast<char16_t*>(u"SystemAccess"), &access, kVolatileBootOnly,
                     sizeof(administrator), &administrator);
    return SendEveryFormSet(&forms::board::kBoardFormSet);
  };
  AddDisk(firmware::Path::SataDrive().Partition(1))
      .Files.Put(u"\\program.efi", Images.NewExecutable({program, false, {}}));
  Variables.Set(u"Boot0001", kGlobalVariableGuid,
                LoadOptionBytes(u"Program", firmware::Path{}.Partition(1).File(u"\\program.efi")));
  Variables.Set(kBootOrderName, kGlobalVariableGuid, Bytes{1, 0});
  Keyboard.Type(u"user-pass\r");
  Start(board::RunBootPhase);
  Settle();
  ASSERT_EQ(gAccessLevel, AccessLevel::Restricted);
  ASSERT_TRUE(gSendForm);
  Press(SCAN_F7);
  SaveScreenshot("access_program_level");
  EXPECT_EQ(std::ranges::count(PageTexts(), u"User"), 1) << "the Access Level row";
  EXPECT_EQ(std::ranges::count(PageTexts(), u"Administrator"), 0);
  EXPECT_EQ(Stored(u"SystemAccess", forms::board::SystemAccess::kGuid), Bytes{1});

  const Holdings before = Take();
  const SETUP_CONTROL& tag = Control(u"Asset Tag");
  EXPECT_EQ(EvaluateDisplayState(tag), ControlState::GrayedOut);
  // A program that setup starts writes it too, and the page then shows the stores again.
  Variables.Set(u"SystemAccess", forms::board::SystemAccess::kGuid, Bytes{0}, kVolatileBootOnly);
  RunInsideSetup([] { DiscardChanges(); });
  EXPECT_EQ(EvaluateDisplayState(tag), ControlState::GrayedOut);
  // A driver's write reaches only the cache, and no save takes the level from there.
  RunInsideSetup([&tag] {
    SetControlText(tag, u"PWNED");
    CachedVariable(forms::board::SystemAccess::kVariableIndex)[0] = 0;
  });
  Press(SCAN_F10);
  ClickIfShown(u"Ok");
  EXPECT_EQ(Take().Setup, before.Setup);
}

}  // namespace
