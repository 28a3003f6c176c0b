// Every way of throwing changes away, against a driver that acts on a choice as soon as it hears of
// it, as a TPM's form records its operation for the next boot.
#include "forms/requests.h"
#include "forms/requests_data.h"
#include "platform/load_option.h"
#include "platform/protocol.h"
#include "platform/variable.h"
#include "setupapp/pages/change_log.h"
#include "tests/host/advanced/advanced_test.h"
#include "tests/support/boot_options.h"

namespace {

using forms::requests::Request;
using Ending = firmware::Ending;

constexpr uint8_t kNoAction = 0;
constexpr uint8_t kClear = 5;
constexpr uint8_t kEnable = 6;  // What the driver gives for a defaults load.

// The driver's own state, which survives no reset.
constinit uint8_t gHeld = kNoAction;
constinit bool gRefusing = false;
constinit bool gNoDefault = false;  // It leaves a defaults load to the form.
constinit bool gApplying = false;   // It has its form saved as it takes a choice.

EFI_STATUS OnRequest(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/, EFI_BROWSER_ACTION action,
                     EFI_QUESTION_ID id, uint8_t /*type*/, EFI_IFR_TYPE_VALUE* value,
                     EFI_BROWSER_ACTION_REQUEST* request) {
  if (id != forms::requests::question::kRequestOperation || !value) return EFI_UNSUPPORTED;
  if (action == EFI_BROWSER_ACTION_DEFAULT_STANDARD && !gNoDefault) {
    value->u8 = gHeld = kEnable;
    return EFI_SUCCESS;
  }
  if (action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
  if (gRefusing && value->u8 == kNoAction) return EFI_WRITE_PROTECTED;
  gHeld = value->u8;
  if (gApplying) *request = EFI_BROWSER_ACTION_REQUEST_FORM_APPLY;
  return EFI_SUCCESS;
}

constexpr auto kNothingRouted = [](auto...) { return EFI_NOT_FOUND; };
constexpr EFI_HII_CONFIG_ACCESS_PROTOCOL kConfigAccess{kNothingRouted, kNothingRouted, OnRequest};

class DiscardTest : public AdvancedTest {
 protected:
  void SetUp() override {
    gHeld = kNoAction;
    gRefusing = false;
    gNoDefault = false;
    gApplying = false;
    Variables.Set(Request::kName, Request::kGuid, BytesOf(Request{}));
    ASSERT_EQ(PowerOn(), EFI_SUCCESS);
    AddDriversForms(forms::requests::kPackageList, &kConfigAccess, 9);
    EnterAdvancedMode();
  }

  void ChooseClear() {
    OpenTab(u"Advanced");
    Open(u"Requests");
    Pick(u"Operation", u"Clear", 1);
    ASSERT_EQ(gHeld, kClear);
  }

  void OnExitPage(std::u16string_view item) {
    OpenTab(u"Exit");
    Open(item);
    Answer(u"Ok");
  }

  std::u16string LoggedText() const {
    const firmware::Bytes log = Variables.Data(u"BiosEventLog", kSetupToolsGuid);
    std::u16string text(log.size() / sizeof(char16_t), u'\0');
    CopyBytes(AsMutableBytes(text), log);
    return text;
  }

  uint8_t Stored() const {
    return Variables.Value<Request>(Request::kName, Request::kGuid)->Operation;
  }

 public:
  void LoadPreviousValues() {
    Press(SCAN_F2);
    Answer(u"Ok");
  }
  void EscapeAndContinueBooting() {
    Press(SCAN_ESC);
    Press(SCAN_ESC);
    Answer(u"Ok");
    ClickOn(u"Continue Booting");
  }
  void DiscardOnExitPage() { OnExitPage(u"Discard Changes"); }
  void DiscardAndExit() { OnExitPage(u"Discard Changes & Exit"); }
  void DiscardAndReset() { OnExitPage(u"Discard Changes & Reset"); }
  void LoadDefaultsThenPreviousValues() {
    Press(SCAN_F5);
    Answer(u"Ok");
    ASSERT_EQ(gHeld, kEnable);
    LoadPreviousValues();
  }
};

struct Path {
  const char* Name;
  void (DiscardTest::*Take)();
  std::optional<Ending> Ends;  // When it matters how setup ends.
};

class EveryDiscard : public DiscardTest, public testing::WithParamInterface<Path> {};

TEST_P(EveryDiscard, LeavesTheDriverNoRequestThatTheScreenDoesNotShow) {
  ChooseClear();
  (this->*GetParam().Take)();
  if (GetParam().Ends) EXPECT_EQ(Ended(), GetParam().Ends);
  EXPECT_EQ(gHeld, kNoAction);
  EXPECT_EQ(Stored(), kNoAction);
  if (!Ended()) EXPECT_EQ(Pending(u"Operation"), kNoAction);
}

INSTANTIATE_TEST_SUITE_P(
    , EveryDiscard,
    testing::Values(Path{"F2", &DiscardTest::LoadPreviousValues},
                    Path{"Esc", &DiscardTest::EscapeAndContinueBooting},
                    Path{"DiscardChanges", &DiscardTest::DiscardOnExitPage},
                    Path{"DiscardAndExit", &DiscardTest::DiscardAndExit},
                    Path{"DiscardAndReset", &DiscardTest::DiscardAndReset, Ending::Reset},
                    Path{"DefaultsThenF2", &DiscardTest::LoadDefaultsThenPreviousValues}),
    [](const auto& info) { return std::string{info.param.Name}; });

TEST_F(DiscardTest, ASaveLeavesTheRequestWithTheDriver) {
  ChooseClear();
  Press(SCAN_F10);
  Answer(u"Ok");
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(gHeld, kClear);
  EXPECT_EQ(Stored(), kClear);
}

TEST_F(DiscardTest, ADriverThatKeepsItsRequestIsNamedAndShown) {
  ChooseClear();
  gRefusing = true;
  LoadPreviousValues();
  Settle();
  SaveScreenshot("changes_kept");
  EXPECT_TRUE(PageShows(u"Changes Kept"));
  EXPECT_TRUE(PageShows(u"Operation"));
  Answer(u"Ok");
  EXPECT_EQ(gHeld, kClear);
  EXPECT_TRUE(PageShows(u"Clear"));
}

// Each way that setup starts a loader, after an edit that the driver took.
class BootFromSetupTest : public DiscardTest {
 protected:
  void SetUp() override {
    constexpr EFI_GUID kPartition{0x51, 0x52, 0x53, {0x54}};
    firmware::Disk& disk = AddDisk(firmware::Path::SataDrive().Partition(1, kPartition));
    const auto loader = [this](EFI_HANDLE /*image*/, EFI_SYSTEM_TABLE* /*table*/) {
      HeldAtStart.push_back(gHeld);
      return EFI_ABORTED;
    };
    for (const std::u16string name : {u"\\System A", u"\\shell.efi", u"\\Shell.efi"}) {
      disk.Files.Put(name, Images.NewExecutable({loader, false, {}, Unsigned}));
    }
    Variables.Set(u"Boot0001", kGlobalVariableGuid,
                  LoadOptionBytes(u"System A",
                                  firmware::Path{}.Partition(1, kPartition).File(u"\\System A")));
    Variables.Set(kBootOrderName, kGlobalVariableGuid, AsBytes(Numbers{1}));
    DiscardTest::SetUp();
  }

  // From a tab's own page.
  void OpenFrontPage() {
    Press(SCAN_ESC);
    Answer(u"Ok");
  }

  // The loader returns an error, which the user who chose it is told of, if it was started.
  void AnswerBootFailure() {
    if (Shows(u"System A could not be booted (Aborted).")) Answer(u"Ok");
  }

 public:
  void BootMenuKey() {
    Press(SCAN_F7);
    Press(SCAN_F8);
    ClickOn(u"System A");
    AnswerBootFailure();
  }
  void BootMenuButton() {
    Press(SCAN_F7);
    ClickOn(u"Boot Menu(F8)");
    ClickOn(u"System A");
    AnswerBootFailure();
  }
  void BbsMenuTile() {
    OpenFrontPage();
    ClickOn(u"BBS Menu");
    ClickOn(u"System A");
    AnswerBootFailure();
  }
  void ShellTile() {
    OpenFrontPage();
    ClickOn(u"UEFI Shell");
  }
  // The last rows, below the boot order that names the same device.
  void BootDeviceRow() {
    OpenTab(u"Boot");
    Press(SCAN_END);
    FocusOn(u"System A", SCAN_UP);
    Press(kEnterKey);
    AnswerBootFailure();
  }
  void LaunchShellItem() {
    OpenTab(u"Exit");
    Open(u"Launch EFI Shell");
  }

  std::vector<uint8_t> HeldAtStart;
  bool Unsigned = false;  // Whether Secure Boot refuses the files.
};

struct BootPath {
  const char* Name;
  void (BootFromSetupTest::*Take)();
  bool KeepsEdits = true;  // The front page is reached by leaving the advanced mode unsaved.
};

class EveryBootFromSetup : public BootFromSetupTest,
                           public testing::WithParamInterface<BootPath> {};

// The loader finds the driver holding what a discard would leave it, and setup, when the loader
// returns, the driver holding what the screen shows.
TEST_P(EveryBootFromSetup, LeavesTheLoaderNoRequestThatWasNotSaved) {
  ChooseClear();
  Press(SCAN_ESC);
  (this->*GetParam().Take)();
  EXPECT_THAT(HeldAtStart, testing::Contains(kNoAction));
  EXPECT_THAT(HeldAtStart, testing::Each(kNoAction));
  EXPECT_EQ(Stored(), kNoAction);
  const uint8_t shown = GetParam().KeepsEdits ? kClear : kNoAction;
  EXPECT_EQ(gHeld, shown);
  EXPECT_EQ(Pending(u"Operation"), shown);
}

// Settings that wait for a reset come first: nothing boots before they are in force.
TEST_P(EveryBootFromSetup, AsksFirstToResetForWhatWasChanged) {
  OpenTab(u"Advanced");
  Open(u"Processor Configuration");
  Pick(u"Virtualization", u"Disabled", 1);
  OnExitPage(u"Save Changes");
  (this->*GetParam().Take)();
  SaveScreenshot(std::string{"boot_asks_"} + GetParam().Name);
  EXPECT_TRUE(PageShows(u"Save configuration and reset?"));
  Answer(u"Cancel");
  EXPECT_THAT(HeldAtStart, testing::IsEmpty());
  EXPECT_FALSE(Ended());
}

INSTANTIATE_TEST_SUITE_P(
    , EveryBootFromSetup,
    testing::Values(BootPath{"BootMenuKey", &BootFromSetupTest::BootMenuKey},
                    BootPath{"BootMenuButton", &BootFromSetupTest::BootMenuButton},
                    BootPath{"BbsMenuTile", &BootFromSetupTest::BbsMenuTile, false},
                    BootPath{"ShellTile", &BootFromSetupTest::ShellTile, false},
                    BootPath{"BootDeviceRow", &BootFromSetupTest::BootDeviceRow},
                    BootPath{"LaunchShellItem", &BootFromSetupTest::LaunchShellItem}),
    [](const auto& info) { return std::string{info.param.Name}; });

class RefusedBootFromSetupTest : public BootFromSetupTest {
 protected:
  void SetUp() override {
    Unsigned = true;
    BootFromSetupTest::SetUp();
  }
};

// Setup tells of a file that Secure Boot refuses in one box of its own, in place of the start-up's,
// which offers the next boot device: a device of the Boot page, and the shell of the Exit page.
TEST_F(RefusedBootFromSetupTest, OneFailureGivesOneBoxInSetupsWords) {
  BootDeviceRow();
  SaveScreenshot("refused_device");
  EXPECT_TRUE(PageShows(u"System A could not be booted (Security Violation)."));
  Answer(u"Ok");
  EXPECT_FALSE(Shows(u"Secure Boot Violation"));

  LaunchShellItem();
  SaveScreenshot("refused_shell");
  EXPECT_TRUE(PageShows(u"The Secure Boot is enabled"));
  Answer(u"Ok");
  EXPECT_FALSE(Shows(u"Secure Boot Violation"));
  EXPECT_FALSE(Shows(u"WARNING"));
  EXPECT_THAT(HeldAtStart, testing::IsEmpty());
}

// The cache holds the form's default, and the driver still holds the request that it acted on.
TEST_F(DiscardTest, ARequestThatTheDriverHoldsIsListedAndLoggedWhateverTheCacheHolds) {
  gNoDefault = true;
  ChooseClear();
  Press(SCAN_F5);
  Answer(u"Ok");
  ASSERT_EQ(Pending(u"Operation"), kNoAction);
  Press(SCAN_F10);
  SaveScreenshot("held_request");
  EXPECT_TRUE(PageShows(u"Operation [No Action]->[Clear]"));
  Answer(u"Ok");
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(gHeld, kClear);
  const std::u16string text = LoggedText();
  EXPECT_NE(text.find(u"Operation [No Action]->[Clear]"), std::u16string::npos);
}

// That save stays in setup too: it is logged, and the list then counts from what it stored.
TEST_F(DiscardTest, AFormThatItsDriverHasSavedIsLoggedAndNotListedAgain) {
  gApplying = true;
  ChooseClear();
  EXPECT_EQ(Stored(), kClear);
  const std::u16string text = LoggedText();
  EXPECT_NE(text.find(u"Operation [No Action]->[Clear]"), std::u16string::npos);
  Press(SCAN_F10);
  EXPECT_TRUE(PageShows(u"You have not made any changes to the BIOS settings."));
  EXPECT_FALSE(PageShows(u"Operation [No Action]->[Clear]"));
}

}  // namespace
