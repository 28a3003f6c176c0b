// The board's side of its forms: first-boot settings, callbacks and the profile format.
#include <gmock/gmock.h>

#include "board/forms/publish.h"
#include "engine/variables/nvram_store.h"
#include "forms/board_data.h"
#include "platform/default_image.h"
#include "platform/protocol.h"
#include "platform/protocols/sensor_reader.h"
#include "platform/protocols/setup_services.h"
#include "platform/uefi/driver_model.h"
#include "tests/support/firmware_test.h"

namespace {

using firmware::Bytes;
using forms::board::Aerix;
using forms::board::KORVEPSetup;
using forms::board::Overclocking;
namespace question = forms::board::question;
// GoogleTest reserves the name Setup in its fixtures.
using Settings = forms::board::Setup;

// Stands in for a running setup, with the values that it is editing.
struct RunningSetup {
  static inline Settings General{};
  static inline Overclocking Tuning{};
  static inline Aerix Fans{};
  static inline int MessagesShown = 0;
  static inline OC_PROFILE_CODEC Codec = nullptr;

  static EFI_STATUS Find(const char16_t* name, const EFI_GUID* /*guid*/, void** data,
                         size_t* size) {
    const std::map<std::u16string_view, MutableByteSpan> values{
        {Settings::kName, MutableBytesOf(General)},
        {Overclocking::kName, MutableBytesOf(Tuning)},
        {Aerix::kName, MutableBytesOf(Fans)}};
    *data = values.at(name).data();
    *size = values.at(name).size();
    return EFI_SUCCESS;
  }

  static const SETUP_SERVICES_INTERFACE* Services() {
    static SETUP_SERVICES_INTERFACE services{};
    services.FindCachedVariable = Find;
    services.ShowStringIdMessageBox = [](const SETUP_MESSAGE*, uint8_t) -> uint8_t {
      ++MessagesShown;
      return 0;
    };
    services.LoadOcProfileFromUsb = [](OC_PROFILE_CODEC codec) {
      Codec = codec;
      return EFI_SUCCESS;
    };
    return &services;
  }
};

class BoardForms : public FirmwareTest {
 protected:
  template <typename Store>
  Store Stored() const {
    return Variables.Value<Store>(Store::kName, Store::kGuid).value();
  }

  void OpenSetup() {
    ASSERT_EQ(board::PublishForms(), EFI_SUCCESS);
    Handles.Install(RunningSetup::Services());
  }

  static EFI_STATUS Call(EFI_BROWSER_ACTION action, EFI_QUESTION_ID id, uint16_t number = 0) {
    const auto* access = LocateProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>();
    EFI_IFR_TYPE_VALUE value{.u16 = number};
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
    return access->Callback(access, action, id, EFI_IFR_TYPE_NUM_SIZE_16, &value, &request);
  }

  static Bytes ExportProfile() {
    size_t size = 0;
    void* buffer = nullptr;
    EXPECT_EQ(RunningSetup::Codec(OcProfileRequest::Export, &size, &buffer),
              OcProfileResult::Success);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    return {bytes, bytes + size};
  }

  static OcProfileResult ApplyProfile(Bytes file) {
    size_t size = file.size();
    void* buffer = file.data();
    return RunningSetup::Codec(OcProfileRequest::Apply, &size, &buffer);
  }
};

TEST_F(BoardForms, ANewBoardGetsTheSettingsOfItsDefaultImage) {
  ASSERT_EQ(board::PublishForms(), EFI_SUCCESS);

  const Bytes image = Variables.Data(kStandardDefaultsName, kDefaultImagesGuid);
  for (const auto& store : forms::board::kSeededStores) {
    const auto defaults = GetNvarVariable(image, store.Name, store.Guid);
    EXPECT_THAT(Variables.Data(store.Name, store.Guid), testing::ElementsAreArray(*defaults));
  }
  EXPECT_EQ(Stored<Settings>().StartPage, 1);
  EXPECT_FALSE(Variables.Find(KORVEPSetup::kName, KORVEPSetup::kGuid)->Attributes &
               EFI_VARIABLE_RUNTIME_ACCESS);
}

TEST_F(BoardForms, ALaterBootKeepsTheSettingsAndSparesTheFlash) {
  ASSERT_EQ(board::PublishForms(), EFI_SUCCESS);
  Settings changed = Stored<Settings>();
  changed.StartPage = 0;
  Variables.Set(Settings::kName, Settings::kGuid, BytesOf(changed));
  Variables.Writes.clear();

  board::PublishForms();

  EXPECT_EQ(Stored<Settings>().StartPage, 0);
  for (const auto& write : Variables.Writes) {
    EXPECT_FALSE(write.Attributes & EFI_VARIABLE_NON_VOLATILE);
  }
}

TEST_F(BoardForms, SettingsOfAnOlderFirmwareGetDefaultsForTheNewFieldsOnly) {
  Variables.Set(Settings::kName, Settings::kGuid, Bytes(offsetof(Settings, FastBootSata), 1));
  ASSERT_EQ(board::PublishForms(), EFI_SUCCESS);
  EXPECT_EQ(Stored<Settings>().FastBoot, 1);
  EXPECT_EQ(Stored<Settings>().StartPage, 1);
}

TEST_F(BoardForms, AnUnreadableStoreIsLeftAloneAndTheFormsAreStillPublished) {
  const KORVEPSetup locked{.UserPassword = {}, .AdministratorPassword = u"secret", .QuietBoot = 0};
  Variables.Set(KORVEPSetup::kName, KORVEPSetup::kGuid, BytesOf(locked), KORVEPSetup::kAttributes);
  Variables.ReadFailures.FailFrom(1);
  const size_t lists = Hii.Lists().size();

  EXPECT_EQ(board::PublishForms(), EFI_DEVICE_ERROR);

  EXPECT_EQ(Stored<KORVEPSetup>().AdministratorPassword[0], u's');
  EXPECT_EQ(Hii.Lists().size(), lists + 1 + std::size(forms::board::kCompanionPackageLists));
}

TEST_F(BoardForms, OpeningSetupCountsTheDriversThatReportTheirHealth) {
  OpenSetup();
  const EFI_DRIVER_HEALTH_PROTOCOL health{};
  Handles.Install(&health);
  Handles.Install(&health);
  EXPECT_EQ(Call(EFI_BROWSER_ACTION_FORM_OPEN, question::kSetupOpened), EFI_SUCCESS);
  EXPECT_EQ(Stored<forms::board::DriverHealthCount>().Count, 2);
}

TEST_F(BoardForms, MonitorRowsFollowTheSensorsInEveryLanguage) {
  static int32_t reading = 0;
  constexpr auto kRead = [](Sensor) { return reading; };
  const SENSOR_READER_PROTOCOL sensors{kRead, kRead, kRead};
  OpenSetup();
  Handles.Install(&sensors);

  namespace string = forms::board::string;
  const std::tuple<EFI_QUESTION_ID, EFI_STRING_ID, int32_t, std::u16string> cases[] = {
      {question::kSetupShowCpuTemperature, string::kCpuTemperature, 419, u"41°C"},
      {question::kSetupShow12V, string::kSupply12V, 12096, u"12.096 V"},
      {question::kSetupShowFanSpeed1, string::kChassisFan1Speed, 850, u"850 RPM"},
      {question::kSetupShowFanSpeed1, string::kChassisFan1Speed, 0, u"N/A"},
  };
  for (const auto& [row, text, value, expected] : cases) {
    reading = value;
    EXPECT_EQ(Call(EFI_BROWSER_ACTION_CHANGING, row), EFI_SUCCESS);
    EXPECT_EQ(Strings.Get(Hii.Lists().back(), text, "zh-TW"), expected);
  }
  EXPECT_EQ(Call(EFI_BROWSER_ACTION_DEFAULT_STANDARD, question::kSetupShow12V), EFI_UNSUPPORTED);
}

TEST_F(BoardForms, TheSignOnIsReadInThePlatformLanguageOrElseInEnglish) {
  ASSERT_EQ(board::PublishForms(), EFI_SUCCESS);
  const EFI_STRING_ID id = forms::board::string::kSignOnBoard;
  const std::tuple<const char*, std::u16string_view> cases[] = {
      {"de-DE", u"Foyer-Referenzplatine"}, {"xx-XX", u"Foyer reference board"}};
  for (const auto& [language, expected] : cases) {
    Variables.Set(u"PlatformLang", kGlobalVariableGuid, Bytes(language, language + 6));
    std::array<char16_t, 40> text{};
    ASSERT_TRUE(board::ReadFormText(id, text)) << language;
    EXPECT_EQ(std::u16string_view{text.data()}, expected);
  }
  std::array<char16_t, 4> tooShort{};
  EXPECT_FALSE(board::ReadFormText(id, tooShort));
}

TEST_F(BoardForms, AHighDramVoltageNeedsTheProtectionDisabled) {
  const auto choose = [](uint16_t millivolts) {
    return Call(EFI_BROWSER_ACTION_CHANGING, question::kOverclockingDramVoltage, millivolts);
  };
  OpenSetup();
  RunningSetup::Tuning.OvervoltageProtection = 1;
  EXPECT_EQ(choose(1500), EFI_SUCCESS);
  EXPECT_EQ(choose(1650), EFI_ACCESS_DENIED);
  RunningSetup::Tuning.OvervoltageProtection = 0;
  EXPECT_EQ(choose(1650), EFI_SUCCESS);
  EXPECT_EQ(RunningSetup::MessagesShown, 1);
}

TEST_F(BoardForms, AProfileLoadsOnlyWhenItIsWholeAndFromThisProcessorFamily) {
  OpenSetup();
  ASSERT_EQ(Call(EFI_BROWSER_ACTION_CHANGED, question::kOverclockingProfile), EFI_SUCCESS);
  RunningSetup::Tuning.CoreRatio = 42;
  RunningSetup::Fans.Fans[2].Profile = 1;
  const Bytes profile = ExportProfile();
  RunningSetup::Tuning = {};
  RunningSetup::Fans = {};

  for (size_t position = 0; position < profile.size(); ++position) {
    Bytes flipped = profile;
    flipped[position] ^= 1;
    EXPECT_EQ(ApplyProfile(flipped), OcProfileResult::Damaged);
    EXPECT_EQ(ApplyProfile({profile.data(), &profile[position]}), OcProfileResult::Damaged);
  }
  constexpr uint32_t kFamilyBit = 0x100;
  Processor.CpuidLeaves[1].Eax ^= kFamilyBit;
  EXPECT_EQ(ApplyProfile(profile), OcProfileResult::OtherProcessor);
  EXPECT_EQ(RunningSetup::Tuning.CoreRatio, 0);

  Processor.CpuidLeaves[1].Eax ^= kFamilyBit;
  EXPECT_EQ(ApplyProfile(profile), OcProfileResult::Success);
  EXPECT_EQ(RunningSetup::Tuning.CoreRatio, 42);
  EXPECT_EQ(RunningSetup::Fans.Fans[2].Profile, 1);
}

}  // namespace
