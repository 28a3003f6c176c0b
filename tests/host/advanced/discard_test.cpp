// Every way of throwing changes away, against a driver that acts on a choice as soon as it hears of
// it, as a TPM's form records its operation for the next boot.
#include "forms/requests.h"
#include "forms/requests_data.h"
#include "platform/protocol.h"
#include "setupapp/pages/change_log.h"
#include "tests/host/advanced/advanced_test.h"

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

EFI_STATUS OnRequest(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/, EFI_BROWSER_ACTION action,
                     EFI_QUESTION_ID id, uint8_t /*type*/, EFI_IFR_TYPE_VALUE* value,
                     EFI_BROWSER_ACTION_REQUEST* /*request*/) {
  if (id != forms::requests::question::kRequestOperation || !value) return EFI_UNSUPPORTED;
  if (action == EFI_BROWSER_ACTION_DEFAULT_STANDARD && !gNoDefault) {
    value->u8 = gHeld = kEnable;
    return EFI_SUCCESS;
  }
  if (action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
  if (gRefusing && value->u8 == kNoAction) return EFI_WRITE_PROTECTED;
  gHeld = value->u8;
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
    Variables.Set(Request::kName, Request::kGuid, BytesOf(Request{}));
    ASSERT_EQ(PowerOn(), EFI_SUCCESS);
    const EFI_HANDLE driver = Handles.InstallPath(firmware::Path{}.PciRoot().Pci(9, 0));
    Handles.Install(&kConfigAccess, driver);
    Hii.Add(forms::requests::kPackageList, driver);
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
  const firmware::Bytes log = Variables.Data(u"BiosEventLog", kSetupToolsGuid);
  std::u16string text(log.size() / sizeof(char16_t), u'\0');
  CopyBytes(AsMutableBytes(text), log);
  EXPECT_NE(text.find(u"Operation [No Action]->[Clear]"), std::u16string::npos);
}

}  // namespace
