#include "engine/password_encoding.h"
#include "engine/state.h"
#include "platform/protocols/digital_signature.h"
#include "platform/protocols/fast_boot.h"
#include "platform/protocols/post_screen_override.h"
#include "post/flow/flow_table.h"
#include "post/password/access.h"
#include "post/password/prompt.h"
#include "tests/host/boot/boot_test.h"
#include "tests/support/legacy_bios.h"
#include "tests/support/password_fields.h"

namespace {

const std::u16string kUser = u"user-password-123456";
const std::u16string kAdministrator = u"Admin Password 78901";

class PasswordTest : public BootTest {
 protected:
  static Bytes Field(std::u16string_view text) { return HashedPasswordField(text); }

  static Bytes PlainField(std::u16string text) {
    text.resize(ENGINE_SETTINGS::kPasswordLength);
    return firmware::ToBytes(AsBytes(text));
  }

  static Bytes Encoded(std::u16string_view text) {
    SecretString field;
    EXPECT_EQ(EncodePasswordCopy(text, sizeof(ENGINE_SETTINGS::UserPassword), field), EFI_SUCCESS);
    return firmware::ToBytes(AsBytes(field));
  }

  static constexpr EFI_GUID kSettingsGuid{
      0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};

  Bytes Settings() const { return Variables.Data(u"KORVEPSetup", kSettingsGuid); }

  // `extra` bytes after the quiet-boot value make settings of the wrong size.
  void Install(Bytes user, const Bytes& administrator, size_t extra = 0) {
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
      {PlainField(u"PLAIN"), Field(u""), u"plain", Full},
      {OldPasswordField(kUser), OldPasswordField(kAdministrator), kAdministrator, Full},
      {OldPasswordField(kUser), OldPasswordField(kAdministrator), kUser, Restricted},
  };
  Start();
  for (const Case& test : cases) {
    Install(test.User, test.Administrator);
    EXPECT_EQ(MatchPassword(test.Typed), test.Level) << &test - cases;
  }
}

// The digest alone is kept: nothing of the text, and no way back to it.
TEST_F(PasswordTest, APasswordIsStoredAsTheDigestOfItsCapitals) {
  Start();
  Bytes digest = firmware::ToBytes(
      AsBytes(std::span{"\xC8\xA0\xD7\xD2\x2B\x9B\x30\x8C\x8A\xD6\x65\x83\x52\xAC\xC0\x39"
                        "\x5B\xE8\x50\xFC\x70\x11\x0F\xE6\xB2\xB0\x82\x5A\xE5\x3D\x67\xB7",
                        kSha256Size}));
  digest.resize(sizeof(ENGINE_SETTINGS::UserPassword));
  EXPECT_EQ(Encoded(u"aZ1"), digest);
  EXPECT_EQ(Encoded(u"AZ1"), digest);
  EXPECT_EQ(Encoded(kUser), Field(kUser));
  EXPECT_EQ(Encoded(u""), Bytes(sizeof(ENGINE_SETTINGS::UserPassword)));
}

TEST_F(PasswordTest, APasswordInAnOlderFormIsStoredAnewOnceTyped) {
  Start();
  for (const Bytes& user : {OldPasswordField(kUser), PlainField(u"USER-PASSWORD-123456")}) {
    Install(user, Field(kAdministrator));
    EXPECT_EQ(MatchPassword(u"wrong"), AccessLevel::NotGranted);
    const Bytes before = Settings();
    EXPECT_EQ(Bytes(before.begin(), before.begin() + 40), user);
    EXPECT_EQ(MatchPassword(kUser), AccessLevel::Restricted);
    for (const Bytes& settings :
         {Settings(), firmware::ToBytes(CachedVariable(kEngineSettingsVariable))}) {
      EXPECT_EQ(Bytes(settings.begin(), settings.begin() + 40), Field(kUser));
      EXPECT_EQ(Bytes(settings.begin() + 40, settings.begin() + 80), Field(kAdministrator));
    }
    EXPECT_EQ(MatchPassword(kUser), AccessLevel::Restricted);
  }
}

TEST_F(PasswordTest, WithoutAWorkingHashNoPasswordIsStoredAndNoDigestMatches) {
  static constexpr DIGITAL_SIGNATURE_PROTOCOL kFailing{
      [](auto*, auto*, auto*, auto, auto*) { return EFI_DEVICE_ERROR; }};
  Start();
  Handles.RemoveProtocol(DIGITAL_SIGNATURE_PROTOCOL::kGuid);
  for (const bool failing : {false, true}) {
    if (failing) Handles.Install(&kFailing);
    std::u16string typed = kUser;
    EXPECT_EQ(EncodePassword(typed), EFI_UNSUPPORTED);
    EXPECT_EQ(typed, std::u16string(kUser.size(), u'\0'));
    SecretString field = WideString::Copy(u"left over");
    EXPECT_EQ(EncodePasswordCopy(kUser, sizeof(ENGINE_SETTINGS::UserPassword), field),
              EFI_UNSUPPORTED);
    EXPECT_FALSE(field);
    EXPECT_EQ(Encoded(u""), Bytes(sizeof(ENGINE_SETTINGS::UserPassword)));

    Install(Field(kUser), Field(u""));
    EXPECT_EQ(MatchPassword(kUser), AccessLevel::NotGranted);
    Install(OldPasswordField(kUser), Field(u""));
    EXPECT_EQ(MatchPassword(kUser), AccessLevel::Full);
    const Bytes kept = Settings();
    EXPECT_EQ(Bytes(kept.begin(), kept.begin() + 40), OldPasswordField(kUser));
  }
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
  // A pass that booted nothing waits for a key before the next.
  OnStart = [&] {
    if (Booted.size() == 2) Power.Stop();
    Keyboard.Type(u'x');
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
