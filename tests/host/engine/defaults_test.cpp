/*
 * Checks where default values come from and what they may overwrite. A value can come from a
 * default image in NVRAM, from the forms or from a driver's callback, and LoadDefaultValues puts
 * it into the cache without saving it. The tests start from stored values that differ from the
 * defaults, so a kept value can be told from a reset one. The last ones cover the first set-up and
 * the merging of legacy boot groups.
 */
#include "engine/forms/form_sets.h"
#include "engine/legacy_order.h"
#include "engine/questions/storage.h"
#include "engine/state.h"
#include "platform/default_image.h"
#include "platform/protocols/legacy_bios.h"
#include "tests/host/engine/engine_test.h"
#include "tests/support/store_image.h"

namespace {

using forms::board::KORVEPSetup;

// None of these equal the card's standard defaults of 4 lanes, speed 1000 and channel 6. The
// calibration bytes belong to no question, so a reset must leave them alone.
constexpr Card kUsersCard{.Lanes = 8, .Speed = 250, .Calibration = {0xCA, 0x1B}, .Channel = 11};

class Defaults : public EngineTest {
 protected:
  // The image holds just this one variable, and a second call with the same image name replaces
  // it.
  void StoreDefaultImage(const char16_t* imageName, const char16_t* name, const EFI_GUID& guid,
                         ByteSpan value) {
    StoreImage image;
    image.Add(name, guid, value);
    Variables.Set(imageName, kDefaultImagesGuid, image.Data);
  }

  static Bytes PendingCard() { return ToBytes(CachedVariable(Control(u"Lanes").VariableIndex)); }
};

TEST_F(Defaults, ResetQuestionsButNotTheBytesBetweenThem) {
  StoreCard(kUsersCard);
  PlugCard();
  OpenSetup();
  EXPECT_EQ(PendingCard(), ToBytes(BytesOf(kUsersCard)));

  LoadDefaultValues(gStdDefaultCache);
  EXPECT_EQ(PendingCard(), ToBytes(BytesOf(Card{4, 1000, {0xCA, 0x1B}, 6})));
  EXPECT_TRUE(gChangesPending);
  // The defaults are only pending: NVRAM keeps the user's values until a save.
  EXPECT_EQ(Variables.Data(Card::kName, Card::kGuid), ToBytes(BytesOf(kUsersCard)));

  LoadDefaultValues(gMfgDefaultCache);
  EXPECT_EQ(GetControlNumber(Control(u"Lanes")), 1);
}

TEST_F(Defaults, AnImageBeatsTheFormsAsFarAsItReaches) {
  // One byte covers the lanes and nothing after them, so the link speed has to come from the form.
  StoreDefaultImage(kStandardDefaultsName, Card::kName, Card::kGuid, Bytes{16});
  StoreDefaultImage(kManufacturingDefaultsName, Card::kName, Card::kGuid, Bytes{2});
  StoreCard(kUsersCard);
  PlugCard();
  OpenSetup();

  LoadDefaultValues(gStdDefaultCache);
  EXPECT_EQ(GetControlNumber(Control(u"Lanes")), 16);
  EXPECT_EQ(GetControlNumber(Control(u"Link Speed")), 1000);
  LoadDefaultValues(gMfgDefaultCache);
  EXPECT_EQ(GetControlNumber(Control(u"Lanes")), 2);
}

TEST_F(Defaults, NeverTouchPasswordsOrTheLanguage) {
  // The images end inside the password fields, right behind them, and at the end of the settings.
  for (const size_t imageSize : {size_t{40}, kPasswordFieldsSize, sizeof(ENGINE_SETTINGS)}) {
    Variables.Set(KORVEPSetup::kName, KORVEPSetup::kGuid, Bytes(sizeof(ENGINE_SETTINGS), 0),
                  kStoredBootOnly);
    StoreDefaultImage(kStandardDefaultsName, KORVEPSetup::kName, KORVEPSetup::kGuid,
                      Bytes(imageSize, 2));
    OpenSetup();
    EXPECT_TRUE(AllZero(ByteSpan{gStdDefaultCache[kEngineSettingsVariable]}.first(80)));

    // Chosen after the defaults were read, so that these hold other ones.
    Bytes expected(kPasswordFieldsSize, 0x5A);
    ASSERT_EQ(SetCachedValue(kEngineSettingsVariable, 0, expected), EFI_SUCCESS);
    ASSERT_EQ(SetCachedValue(kLanguageVariable, 0, Bytes{1, 0}), EFI_SUCCESS);
    const Bytes language = ToBytes(CachedVariable(kLanguageVariable));
    LoadDefaultValues(gStdDefaultCache);

    // One byte follows the passwords. It is 2 if the image reaches it and otherwise the form's
    // default, 1.
    expected.push_back(imageSize == sizeof(ENGINE_SETTINGS) ? 2 : 1);
    EXPECT_EQ(ToBytes(CachedVariable(kEngineSettingsVariable)), expected);
    EXPECT_EQ(ToBytes(CachedVariable(kLanguageVariable)), language);
  }
}

TEST_F(Defaults, ADriverMaySetOrRefuseADefault) {
  StoreCard(kUsersCard);
  PlugCard();
  OpenSetup();
  for (const auto& [answer, expected] :
       {std::pair{EFI_ACCESS_DENIED, 11}, {EFI_SUCCESS, 3}, {EFI_UNSUPPORTED, 6}}) {
    OnCallback = [status = answer](auto action, auto, EFI_IFR_TYPE_VALUE& value) {
      // The callback offers 3 whatever its status, so the status alone decides: denied keeps the
      // user's 11, success takes the 3, and unsupported falls back to the form's 6.
      value.u8 = 3;
      return action == EFI_BROWSER_ACTION_DEFAULT_STANDARD ? status : EFI_UNSUPPORTED;
    };
    LoadDefaultValues(gStdDefaultCache);
    EXPECT_EQ(GetControlNumber(Control(u"Channel")), expected);
  }
}

TEST_F(Defaults, AStaleBootOrderIsFittedToTheOptions) {
  for (const uint16_t number : {1, 2, 3}) AddOption(number);
  // Option 9 does not exist and 3 is listed twice, so both surplus entries go. Option 2 is missing
  // and is added at the end.
  Variables.Set(u"DefaultBootOrder", kDefaultBootOrderGuid, AsBytes(Order{3, 9, 3, 1}));
  OpenSetup();
  LoadDefaultValues(gStdDefaultCache);
  EXPECT_EQ(CachedOrder(kBootOrderVariable), (Order{3, 1, 2}));
}

TEST_F(Defaults, AFormSetThatArrivesLateKeepsItsStoredValues) {
  // Setup opens before the card is there, so its form set is taken in only by
  // ApplyPendingFormSetChanges.
  OpenSetup();
  StoreCard(kUsersCard);
  PlugCard();
  ApplyPendingFormSetChanges();
  EXPECT_EQ(PendingCard(), ToBytes(BytesOf(kUsersCard)));
  LoadDefaultValues(gStdDefaultCache);
  EXPECT_EQ(GetControlNumber(Control(u"Link Speed")), 1000);
}

TEST_F(Defaults, AFormSetWithoutStoredValuesStartsFromItsDefaults) {
  OpenSetup();
  PlugCard();
  ApplyPendingFormSetChanges();
  EXPECT_EQ(PendingCard(), ToBytes(BytesOf(Card{4, 1000, {}, 6})));
}

TEST_F(Defaults, TheFirstSetUpCompletesTheEnginesSettings) {
  Variables.Set(KORVEPSetup::kName, KORVEPSetup::kGuid, Bytes(40, 0x5A), kStoredBootOnly);
  ASSERT_EQ(InitializeVariablesFromDefaults(), EFI_SUCCESS);
  Bytes expected(40, 0x5A);
  // Growing the vector adds zeros: the 40 stored bytes stay and the rest is filled up.
  expected.resize(sizeof(ENGINE_SETTINGS));
  EXPECT_EQ(Variables.Data(KORVEPSetup::kName, KORVEPSetup::kGuid), expected);
}

TEST_F(Defaults, LegacyGroupsAreMatchedByTypeAndHardDisksAlsoByBus) {
  // The callback below captures nothing, as it has to become a plain function pointer, so the
  // table must be static.
  static std::array<BBS_TABLE, 4> devices{};
  for (const uint8_t port : {0, 1}) {
    devices[port].Controller = Handles.InstallPath(firmware::Path::SataDrive(port));
    // Entries 0 and 1 are thus SATA drives, 2 and 3 USB drives.
    devices[2 + port].Controller = Handles.InstallPath(firmware::Path::UsbDrive(10 + port));
  }
  EFI_LEGACY_BIOS_PROTOCOL bios{};
  bios.GetBbsInfo = [](EFI_LEGACY_BIOS_PROTOCOL*, uint16_t*, HDD_INFO**, uint16_t* count,
                       BBS_TABLE** table) {
    *count = devices.size();
    *table = devices.data();
    return EFI_SUCCESS;
  };
  Handles.Install(&bios);
  Variables.Set(kLegacyDevOrderName, kLegacyDevOrderGuid,
                AsBytes(Order{2, 0, 6, 3, 0xFF02, 2, 0, 6, 1, 0}));

  // Both groups are hard disks of type 2, so only the bus tells them apart. The stored order has
  // USB first, and the result keeps that order of groups but takes the entries from the defaults:
  // 2, 3 and then 0, 1.
  EXPECT_EQ(ToBytes(MergeDefaultLegacyOrder(AsBytes(Order{2, 0, 6, 0, 1, 2, 0, 6, 2, 3}))),
            ToBytes(AsBytes(Order{2, 0, 6, 2, 3, 2, 0, 6, 0, 1})));
  // The first lacks a group, the second has a type that is not stored, and the third claims a
  // length of 60 bytes that it does not have. An empty result means that the defaults cannot be
  // used.
  for (const Order& unfit : {Order{2, 0, 6, 0, 1}, Order{2, 0, 6, 0, 1, 3, 0, 6, 2, 3},
                             Order{2, 0, 6, 0, 1, 2, 0, 60, 2, 3}}) {
    EXPECT_TRUE(MergeDefaultLegacyOrder(AsBytes(unfit)).empty());
  }
}

}  // namespace
