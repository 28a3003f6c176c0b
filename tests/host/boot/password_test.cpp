#include "engine/password_encoding.h"
#include "engine/state.h"
#include "platform/protocols/fast_boot.h"
#include "platform/protocols/post_screen_override.h"
#include "post/flow/flow_table.h"
#include "post/password/access.h"
#include "post/password/prompt.h"
#include "tests/host/boot/boot_test.h"
#include "tests/support/legacy_bios.h"

namespace {

const std::u16string kUser = u"user-password-123456";
const std::u16string kAdministrator = u"Admin Password 78901";

class PasswordTest : public BootTest {
 protected:
  static Bytes Field(std::u16string text, bool encoded = true) {
    const bool empty = text.empty();
    text.resize(ENGINE_SETTINGS::kPasswordLength);
    if (encoded && !empty) EncodePassword(text);
    return firmware::ToBytes(AsBytes(text));
  }

  // `extra` bytes after the quiet-boot value make settings of the wrong size.
  void Install(Bytes user, const Bytes& administrator, size_t extra = 0) {
    constexpr EFI_GUID kSettingsGuid{
        0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
    firmware::Append(user, administrator);
    user.resize(user.size() + 1 + extra);
    Variables.Set(u"KORVEPSetup", kSettingsGuid, user, kStoredBootOnly);
    RefreshCachedVariable(kEngineSettingsVariable);
  }
};

TEST_F(PasswordTest, WhatEachPasswordEarns) {
  using enum AccessLevel;
  struct Case {
    Bytes User, Administrator;
    std::u16string Typed;
    AccessLevel Level;
  };
  const Case cases[] = {
      {Field(kUser), Field(kAdministrator), kUser, Restricted},
      {Field(kUser), Field(kAdministrator), u"ADMIN password 78901", Full},
      {Field(kUser), Field(kAdministrator), kUser.substr(0, 19), NotGranted},
      {Field(kUser), Field(kUser), kUser, Full},
      {Field(kUser), Field(u""), kUser, Full},
      {Field(kUser), Field(u""), u"", NotGranted},
      {Field(u"PLAIN", false), Field(u""), u"plain", Full},
  };
  Start();
  for (const Case& test : cases) {
    Install(test.User, test.Administrator);
    EXPECT_EQ(MatchPassword(test.Typed), test.Level) << &test - cases;
  }
  EXPECT_EQ(firmware::ToBytes(AsBytes(EncodePasswordCopy(u"", 40))), Bytes(40));
  EXPECT_EQ(firmware::ToBytes(AsBytes(EncodePasswordCopy(u"ab", 40))), Field(u"AB"));
}

TEST_F(PasswordTest, SettingsOfAnotherSizeHoldNoPassword) {
  Start();
  Install(Field(kUser), Field(kAdministrator), 1);
  EXPECT_FALSE(GetPasswordsInstalled().User);
  EXPECT_FALSE(GetPasswordsInstalled().Administrator);
  EXPECT_EQ(MatchPassword(kUser), AccessLevel::NotGranted);
  Install(Field(kUser), Field(kAdministrator));
  EXPECT_TRUE(GetPasswordsInstalled().User);
  EXPECT_TRUE(GetPasswordsInstalled().Administrator);
}

TEST_F(PasswordTest, TheFieldMasksEditsAndLimitsAndEscCostsNoTry) {
  Install(Field(kUser), Field(u""));
  Keyboard.Type(u"abc\b");
  Answer(u" **  ", SCAN_ESC);
  for (int wrong = 0; wrong < 2; ++wrong) {
    Keyboard.Type(u"wrong\r");
    Answer(u"Invalid Password");
  }
  Keyboard.Type(kUser + u"extra");
  Answer(u" " + std::u16string(20, u'*') + u" ");
  const AnnouncementWatch granted{kFullAccessGrantedGuid};
  Start();
  EXPECT_EQ(gAccessLevel, AccessLevel::Full);
  EXPECT_EQ(granted.Count, 1U);
  EXPECT_FALSE(Console.Shows(u"Enter Password"));
  EXPECT_EQ(Console.Transcript.find(u"wrong"), std::u16string::npos);
}

TEST_F(PasswordTest, ThreeWrongEntriesHaltTheMachine) {
  Install(Field(kUser), Field(u""));
  AddOption(0, kStaysUp);
  Keyboard.Type(u"a\r\rb\r\rc\r\r" + kUser + u"\r");
  Clock.Patience = 5s;
  EXPECT_EQ(Run([&] {
              Start();
              RunPostFlow();
            }),
            Ending::Stuck);
  EXPECT_TRUE(Console.Shows(u"Invalid Password"));
  EXPECT_EQ(Reports(kMajorError, 0x03051001), 1U);
  EXPECT_THAT(Booted, IsEmpty());
}

TEST_F(PasswordTest, TheUserPasswordOpensNeitherSetupNorTheBootMenu) {
  const LegacyBiosSimulation bios{*this};
  Install(Field(kUser), Field(kAdministrator));
  AddOption(0);
  OnStart = [&] {
    if (Booted.size() == 2) Power.Stop();
  };
  Keyboard.Type(kUser + u"\r");
  Start(5);
  for (const uint16_t key : {SCAN_DELETE, SCAN_F8}) {
    InOwnProcess([&] {
      Keyboard.Press(key);
      EXPECT_EQ(Boot(), Ending::Stopped);
      EXPECT_THAT(Booted, ElementsAre(0, 0));
      EXPECT_EQ(bios.Boots.size(), 1U);
      return true;
    });
  }
}

TEST_F(PasswordTest, TheAdministratorPasswordAloneIsAskedOnceAtSetup) {
  Install(Field(u""), Field(kAdministrator));
  Start();
  EXPECT_EQ(gAccessLevel, AccessLevel::NotGranted);
  Keyboard.Type(kAdministrator + u"\r");
  CheckPasswordAtSetupEntry();
  CheckPasswordAtSetupEntry();
  EXPECT_EQ(gAccessLevel, AccessLevel::Full);
  EXPECT_EQ(Reports(EFI_PROGRESS_CODE, 0x03051006), 1U);
}

TEST_F(PasswordTest, AFastBootSkipsThePasswordOnlyWhereThatWasAskedFor) {
  constexpr EFI_GUID kCheckGuid{
      0xEF08280A, 0xBC68, 0x491B, {0xAB, 0x3B, 0x59, 0x25, 0x62, 0xDA, 0xE5, 0x83}};
  const FAST_BOOT_POLICY policy{1, {}, 0};
  Handles.Install(&policy);
  Install(Field(kUser), Field(u""));
  Clock.Patience = 5s;
  InOwnProcess([&] {
    EXPECT_EQ(Run([&] { Start(); }), Ending::Stuck);
    return true;
  });
  Variables.Set(u"CheckUserPSW", kCheckGuid, Bytes{0});
  Start();
  WriteBootFlowVariable(BootFlow::BootAtOnce);
  EXPECT_EQ(Boot(), Ending::Returned);
  EXPECT_EQ(FlowResult, EFI_UNSUPPORTED);
}

TEST_F(PasswordTest, AnOverrideTakesTheWholeCheckOrEachStepOfThePrompt) {
  Start();
  Install(Field(u"A"), Field(kAdministrator));
  POST_SCREEN_OVERRIDE_INTERFACE override{};
  override.SetData = firmware::Succeed;
  override.SetContext = [](auto, auto) {};
  override.CheckPassword = [](auto, auto, auto) { return uint32_t{1}; };
  override.DrawPasswordBox = [](auto, auto, auto, auto) {};
  override.ShowPasswordStatus = [](auto, auto, auto, auto, auto) {};
  override.ReadPassword = [](char16_t* buffer, auto, auto, auto, auto) {
    static char16_t next = u'C';
    *buffer = next--;
    return EFI_SUCCESS;
  };
  Handles.Install(&override);

  EXPECT_TRUE(CheckPasswordAtPost());
  EXPECT_EQ(gAccessLevel, AccessLevel::Restricted);
  EXPECT_EQ(PromptPassword(2), AccessLevel::NotGranted);
  EXPECT_EQ(PromptPassword(1), AccessLevel::Restricted);
  EXPECT_EQ(Console.Transcript.find(u"Password"), std::u16string::npos);
}

}  // namespace
