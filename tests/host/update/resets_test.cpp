// The resets that setup's tools start, after edits that a driver took at once, as a TPM's form
// records its operation for the next boot.
#include "engine/driver_health.h"
#include "forms/requests.h"
#include "forms/requests_data.h"
#include "platform/update_request.h"
#include "tests/host/update/update_test.h"
#include "tests/support/health_driver.h"

namespace {

using forms::requests::Request;

constexpr uint8_t kNoAction = 0;
constexpr uint8_t kClear = 5;

// The driver's own state, which survives no reset.
constinit uint8_t gHeld = kNoAction;

EFI_STATUS OnRequest(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/, EFI_BROWSER_ACTION action,
                     EFI_QUESTION_ID id, uint8_t /*type*/, EFI_IFR_TYPE_VALUE* value,
                     EFI_BROWSER_ACTION_REQUEST* /*request*/) {
  if (id != forms::requests::question::kRequestOperation || !value) return EFI_UNSUPPORTED;
  if (action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
  gHeld = value->u8;
  return EFI_SUCCESS;
}

constexpr auto kNothingRouted = [](auto...) { return EFI_NOT_FOUND; };
constexpr EFI_HII_CONFIG_ACCESS_PROTOCOL kConfigAccess{kNothingRouted, kNothingRouted, OnRequest};

constexpr EFI_GUID kNetworkStackGuid{
    0xD1405D16, 0x7AFC, 0x4695, {0xBB, 0x12, 0x41, 0x45, 0x9D, 0x36, 0x95, 0xA2}};

class ResetFromTool : public UpdateTest {
 protected:
  void SetUp() override {
    gHeld = kNoAction;
    Variables.Set(Request::kName, Request::kGuid, BytesOf(Request{}));
    Variables.Set(u"NetworkStackVar", kNetworkStackGuid, BytesOf(uint64_t{0}));
    Stick.Files.Put(u"NEW.CAP", Update);
    UpdateTest::SetUp();
    AddDriversForms(forms::requests::kPackageList, &kConfigAccess, 9);
    EnterAdvancedMode();
  }

  void ChooseClear() {
    ClickOn(u"Advanced");
    ClickOn(u"Requests");
    ClickOn(u"No Action");
    ClickOn(u"Clear");
    ASSERT_EQ(gHeld, kClear);
  }

  // A setting that waits for a reset, saved without one.
  void SaveAResetSetting() {
    ClickOn(u"Advanced");
    ClickOn(u"Processor Configuration");
    Choose(u"Virtualization");
    Press(SCAN_DOWN);
    Press(kEnterKey);
    Press(SCAN_ESC);
    ClickOn(u"Exit");
    ClickOn(u"Save Changes");
    ClickOn(u"Ok");
  }

  uint8_t Stored() const {
    return Variables.Value<Request>(Request::kName, Request::kGuid)->Operation;
  }

  void OpenTool() {
    ClickOn(u"Tools");
    Choose(u"BIOS Update Utility");
  }

 public:
  // Up to the question that precedes the reset.
  void EnableNetwork() {
    OpenTool();
    PressTwice(u"via Internet");
    ClickOn(u"Yes");
  }
  void FlashFromFile() {
    OpenTool();
    PressTwice(u"via Storage Devices(s)");
    ClickOn(u"NEW.CAP");
    ClickOn(u"Yes");
    ClickOn(u"Yes");
  }
  // The Driver Health page's, for a controller that wants one.
  void RebootForHealth() {
    Health.Manage(Handles.InstallPath(firmware::Path::SataDrive(1)),
                  EfiDriverHealthStatusRebootRequired);
    RunInsideSetup([] {
      UpdateDriverHealthCount(0);
      SETUP_CONTROL entry{};
      RepairHealthController(entry, 0);
    });
    ClickOn(u"Ok");
  }
  // The reset comes at Ok, after the write.
  void FinishFlash() {
    if (PageShows(u"Update successfully! System will be reset!")) ClickOn(u"Ok");
  }

  HealthDriver Health{*this, u"Disk driver"};
};

struct Way {
  const char* Name;
  void (ResetFromTool::*Take)();
  bool Flashes = false;
  bool EnablesNetwork = false;
};

class EveryResetFromTool : public ResetFromTool, public testing::WithParamInterface<Way> {};

// The edit goes with the reset, so the driver must not act on it at the next boot.
TEST_P(EveryResetFromTool, GivesTheDriverBackWhatADiscardWould) {
  ChooseClear();
  (this->*GetParam().Take)();
  FinishFlash();
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(gHeld, kNoAction);
  EXPECT_EQ(Stored(), kNoAction);
  EXPECT_EQ(RunsUpdate(), GetParam().Flashes);
}

// Settings that wait for a reset are offered first. Declined, nothing resets, and the utility has
// changed nothing.
TEST_P(EveryResetFromTool, OffersFirstToSaveWhatWaitsForAReset) {
  SaveAResetSetting();
  ChooseClear();
  (this->*GetParam().Take)();
  SaveScreenshot(std::string{"reset_asks_"} + GetParam().Name);
  ASSERT_TRUE(PageShows(u"Save configuration and reset?"));
  ClickOn(u"Cancel");
  EXPECT_FALSE(Ended());
  EXPECT_FALSE(RunsUpdate());
  EXPECT_EQ(Variables.Value<uint64_t>(u"NetworkStackVar", kNetworkStackGuid), 0U);
  EXPECT_EQ(gHeld, kClear) << "the edit is still on the screen";
}

// Accepted, the edits are stored before the utility goes on to its reset.
TEST_P(EveryResetFromTool, SavesFirstWhenAsked) {
  SaveAResetSetting();
  ChooseClear();
  (this->*GetParam().Take)();
  ClickOn(u"Ok");
  FinishFlash();
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(Stored(), kClear);
  EXPECT_EQ(gHeld, kClear);
  EXPECT_EQ(RunsUpdate(), GetParam().Flashes);
  EXPECT_EQ(Variables.Value<uint64_t>(u"NetworkStackVar", kNetworkStackGuid),
            GetParam().EnablesNetwork ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(, EveryResetFromTool,
                         testing::Values(Way{"EnableNetwork", &ResetFromTool::EnableNetwork, false,
                                             true},
                                         Way{"FlashFromFile", &ResetFromTool::FlashFromFile, true},
                                         Way{"RebootForHealth", &ResetFromTool::RebootForHealth}),
                         [](const auto& info) { return std::string{info.param.Name}; });

}  // namespace
