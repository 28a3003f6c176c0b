#include "engine/password_derivation.h"
#include "engine/password_encoding.h"
#include "engine/state.h"
#include "platform/protocols/digital_signature.h"
#include "platform/protocols/fast_boot.h"
#include "platform/protocols/post_screen_override.h"
#include "platform/protocols/random.h"
#include "platform/settings.h"
#include "post/flow/flow_table.h"
#include "post/password/access.h"
#include "post/password/prompt.h"
#include "tests/host/boot/boot_test.h"
#include "tests/support/legacy_bios.h"
#include "tests/support/password_fields.h"

namespace {

const std::u16string kUser = u"user-password-123456";
const std::u16string kAdministrator = u"Admin Password 78901";

constexpr std::array<uint8_t, 12> kSalt{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// The fewest rounds that a field may name, so that the tests are quick: a field names its own.
constexpr uint32_t kFewRounds = PasswordRoundsBound::kFewest * SALTED_PASSWORD_TAIL::kIterationUnit;

class PasswordTest : public BootTest {
 protected:
  static Bytes Field(std::u16string_view text) {
    return text.empty() ? Bytes(40) : SaltedPasswordField(text, kSalt, kFewRounds);
  }

  static Bytes Digest(std::u16string_view text) { return DigestPasswordField(text); }

  // The bytes of a field, typed as the text that they would be in the plain form.
  static std::u16string AsTyped(const Bytes& field) {
    std::u16string units(field.size() / 2, u'\0');
    std::memcpy(units.data(), field.data(), field.size());
    return std::u16string{UpToTerminator(units)};
  }

  static SALTED_PASSWORD_TAIL TailOf(const Bytes& field) {
    return ReadAt<SALTED_PASSWORD_TAIL>(field, field.size() - sizeof(SALTED_PASSWORD_TAIL)).value();
  }

  static Bytes Head(const Bytes& settings, size_t offset = 0) {
    return {settings.begin() + offset, settings.begin() + offset + 40};
  }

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
      {Digest(kUser), Digest(kAdministrator), kAdministrator, Full},
      {Digest(kUser), Digest(kAdministrator), kUser, Restricted},
      {Field(kUser), Field(u""), AsTyped(Field(kUser)), NotGranted},
      {Digest(kUser), Field(u""), AsTyped(Digest(kUser)), NotGranted},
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
    const PasswordMatch match = MatchPassword(test.Typed);
    EXPECT_EQ(match.Level, test.Level) << &test - cases;
    EXPECT_EQ(match.Fault, PasswordForm::None) << &test - cases;
  }
}

TEST_F(PasswordTest, TheDerivationGivesTheKeyOfTheStandard) {
  Start();
  const std::string_view password = "passwd";
  const std::string_view salt = "salt";
  Bytes key(64);
  ASSERT_EQ(DerivePasswordKey(AsBytes(password), AsBytes(salt), 1, key), EFI_SUCCESS);
  const Bytes expected = firmware::ToBytes(
      AsBytes(std::span{"\x55\xac\x04\x6e\x56\xe3\x08\x9f\xec\x16\x91\xc2\x25\x44\xb6\x05"
                        "\xf9\x41\x85\x21\x6d\xde\x04\x65\xe6\x8b\x9d\x57\xc2\x0d\xac\xbc"
                        "\x49\xca\x9c\xcc\xf1\x79\xb6\x45\x99\x16\x64\xb3\x9d\x77\xef\x31"
                        "\x7c\x71\xb8\x45\xb1\xe3\x0b\xd5\x09\x11\x20\x41\xd3\xa1\x97\x83",
                        64}));
  EXPECT_EQ(key, expected);
  EXPECT_EQ(DerivePasswordKey(AsBytes(password), AsBytes(salt), 0, key), EFI_INVALID_PARAMETER);
  EXPECT_EQ(key, Bytes(64));
}

// The key that the rounds derive, its salt, their number and a mark: nothing of the text, and
// each guess costs as much as a check.
TEST_F(PasswordTest, APasswordIsStoredSaltedAndIterated) {
  Start();
  const Bytes first = Encoded(u"aZ1");
  const Bytes second = Encoded(u"AZ1");
  EXPECT_THAT(first, HoldsPassword(u"az1"));
  EXPECT_THAT(second, HoldsPassword(u"AZ1"));
  EXPECT_NE(Bytes(first.begin() + 24, first.begin() + 36),
            Bytes(second.begin() + 24, second.begin() + 36));
  EXPECT_EQ(TailOf(first).Iterations * SALTED_PASSWORD_TAIL::kIterationUnit,
            AlignUp(kPasswordIterations, SALTED_PASSWORD_TAIL::kIterationUnit));
  EXPECT_TRUE(MatchesPasswordField(u"az1", first));
  EXPECT_FALSE(MatchesPasswordField(u"az", first));
  EXPECT_EQ(Encoded(u""), Bytes(sizeof(ENGINE_SETTINGS::UserPassword)));

  // The platform's generator gives the salt where there is one.
  static constexpr EFI_RNG_PROTOCOL kRandom{nullptr, [](auto*, auto*, size_t size, uint8_t* value) {
                                              std::fill_n(value, size, uint8_t{0xA5});
                                              return EFI_SUCCESS;
                                            }};
  Handles.Install(&kRandom);
  const Bytes salted = Encoded(u"aZ1");
  EXPECT_EQ(Bytes(salted.begin() + 24, salted.begin() + 36), Bytes(12, 0xA5));
  EXPECT_THAT(salted, HoldsPassword(u"AZ1"));
}

TEST_F(PasswordTest, APasswordInAnOlderFormIsStoredAnewOnceTyped) {
  Start();
  for (const Bytes& user :
       {OldPasswordField(kUser), PlainField(u"USER-PASSWORD-123456"), Digest(kUser)}) {
    Install(user, Field(kAdministrator));
    EXPECT_EQ(MatchPassword(u"wrong").Level, AccessLevel::NotGranted);
    EXPECT_EQ(Head(Settings()), user);
    EXPECT_EQ(MatchPassword(kUser).Level, AccessLevel::Restricted);
    for (const Bytes& settings :
         {Settings(), firmware::ToBytes(CachedVariable(kEngineSettingsVariable))}) {
      EXPECT_THAT(Head(settings), HoldsPassword(kUser));
      EXPECT_EQ(Head(settings, 40), Field(kAdministrator));
    }
    EXPECT_EQ(MatchPassword(kUser).Level, AccessLevel::Restricted);
  }
}

TEST_F(PasswordTest, WithoutAWorkingHashNoPasswordIsStoredAndNoneThatNeedsItMatches) {
  static constexpr DIGITAL_SIGNATURE_PROTOCOL kFailing{
      [](auto*, auto*, auto*, auto, auto*) { return EFI_DEVICE_ERROR; }};
  Start();
  Handles.RemoveProtocol(DIGITAL_SIGNATURE_PROTOCOL::kGuid);
  for (const bool failing : {false, true}) {
    if (failing) Handles.Install(&kFailing);
    std::u16string typed = kUser;
    EXPECT_EQ(EncodePassword(typed, {}), EFI_UNSUPPORTED);
    EXPECT_EQ(typed, std::u16string(kUser.size(), u'\0'));
    SecretString field = WideString::Copy(u"left over");
    EXPECT_EQ(EncodePasswordCopy(kUser, sizeof(ENGINE_SETTINGS::UserPassword), field),
              EFI_UNSUPPORTED);
    EXPECT_FALSE(field);
    EXPECT_EQ(Encoded(u""), Bytes(sizeof(ENGINE_SETTINGS::UserPassword)));

    for (const Bytes& user : {Field(kUser), Digest(kUser)}) {
      Install(user, Field(u""));
      const PasswordMatch match = MatchPassword(kUser);
      EXPECT_EQ(match.Level, AccessLevel::NotGranted);
      EXPECT_EQ(match.Fault, PasswordForm::Uncheckable);
    }
    Install(OldPasswordField(kUser), Field(u""));
    EXPECT_EQ(MatchPassword(kUser).Level, AccessLevel::Full);
    EXPECT_EQ(MatchPassword(u"wrong").Fault, PasswordForm::None);
    EXPECT_EQ(Head(Settings()), OldPasswordField(kUser));
  }
}

// A field names its own rounds, within a bound around the board's: one outside is damaged, is not
// derived at all, and opens nothing, while the other field still opens what it guards.
TEST_F(PasswordTest, AFieldThatNamesRoundsOutsideTheBoundIsDamaged) {
  using Bound = PasswordRoundsBound;
  Start();
  const auto withUnits = [](Bytes field, uint32_t units) {
    const auto count = static_cast<uint16_t>(units);
    std::memcpy(field.data() + field.size() - 4, &count, sizeof(count));
    return field;
  };
  for (const uint32_t units : {0U, Bound::kFewest - 1, Bound::kMost + 1, uint32_t{UINT16_MAX}}) {
    SCOPED_TRACE(units);
    const Bytes damaged = withUnits(Field(kAdministrator), units);
    EXPECT_EQ(FindPasswordForm(kAdministrator, damaged), PasswordForm::Damaged);
    std::u16string typed = kAdministrator;
    typed.resize(ENGINE_SETTINGS::kPasswordLength);
    EXPECT_EQ(EncodePassword(typed, damaged), EFI_COMPROMISED_DATA);
    EXPECT_EQ(typed, std::u16string(typed.size(), u'\0'));

    Install(Field(kUser), damaged);
    EXPECT_EQ(MatchPassword(kUser).Level, AccessLevel::Restricted);
    const PasswordMatch match = MatchPassword(kAdministrator);
    EXPECT_EQ(match.Level, AccessLevel::NotGranted);
    EXPECT_EQ(match.Fault, PasswordForm::Damaged);
    EXPECT_EQ(Head(Settings(), 40), damaged);
  }
  for (const uint32_t units : {Bound::kFewest, Bound::kMost}) {
    const Bytes field =
        SaltedPasswordField(kUser, kSalt, units * SALTED_PASSWORD_TAIL::kIterationUnit);
    EXPECT_EQ(FindPasswordForm(kUser, field), PasswordForm::Encoded) << units;
  }
}

TEST_F(PasswordTest, SettingsOfAnotherSizeHoldNoPassword) {
  Start();
  Install(Field(kUser), Field(kAdministrator), 1);
  EXPECT_FALSE(GetPasswordsInstalled().User);
  EXPECT_FALSE(GetPasswordsInstalled().Administrator);
  EXPECT_EQ(MatchPassword(kUser).Level, AccessLevel::NotGranted);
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
  EXPECT_TRUE(Console.Shows(u"The machine is halted: restart it to try again."));
  EXPECT_EQ(Reports(kMajorError, 0x03051001), 1U);
  EXPECT_EQ(Reports(kMajorError, 0x03051005), 0U);
  EXPECT_THAT(Booted, IsEmpty());
}

// The right password is not called wrong where its field cannot be checked: on a board without the
// hash, or in a field that is damaged.
TEST_F(PasswordTest, AFieldThatCannotBeCheckedIsNamedAtThePrompt) {
  struct Case {
    bool Damaged;
    std::u16string_view Message;
    EFI_STATUS_CODE_VALUE Code;
  };
  for (const Case& test : {Case{false, u"This board cannot check the password", 0x03051005},
                           Case{true, u"The stored password is damaged", 0x03051007}}) {
    InOwnProcess([&] {
      Clock.Patience = 5s;
      EXPECT_EQ(Run([&] {
                  Start();
                  Bytes field = Field(kUser);
                  if (test.Damaged) std::fill_n(field.end() - 4, 2, uint8_t{0});
                  Install(field, Field(u""));
                  if (!test.Damaged) Handles.RemoveProtocol(DIGITAL_SIGNATURE_PROTOCOL::kGuid);
                  Keyboard.Type(kUser + u"\r\r" + kUser + u"\r\r" + kUser + u"\r");
                  CheckPasswordAtPost();
                }),
                Ending::Stuck);
      EXPECT_TRUE(Console.Shows(test.Message));
      EXPECT_TRUE(Console.Shows(u"The machine is halted: restart it to try again."));
      EXPECT_EQ(Console.Transcript.find(u"Invalid Password"), std::u16string::npos);
      EXPECT_EQ(Reports(kMajorError, test.Code), 3U);
      EXPECT_EQ(gAccessLevel, AccessLevel::NotGranted);
      EXPECT_THAT(Booted, IsEmpty());
      return true;
    });
  }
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

// A hot key chooses the device to boot, as the boot menu does: at a level that may not choose one
// the key boots nothing, and the boot goes on. The administrator's key also starts an option that
// was made inactive, and leaves the order and the option as they were.
TEST_F(PasswordTest, AHotKeyBootsOnlyAtALevelThatMayChooseTheDevice) {
  AddOption(0, kStaysUp);
  const Bytes inactive = AddOption(5, EFI_SUCCESS, 0);
  SetGlobal(u"Key0001", KeyOptionBytes(5, inactive, {0, u'b'}));
  SetBootOrder({0});
  struct Case {
    Bytes User;
    Bytes Administrator;
    std::u16string Typed;
    Numbers Booted;
  };
  const Case cases[] = {
      {Field(kUser), Field(kAdministrator), kUser, {0}},
      {Field(kUser), Field(u""), kUser, {0}},
      {Field(kUser), Field(kAdministrator), kAdministrator, {5, 0}},
      {Field(u""), Field(kAdministrator), u"", {5, 0}},
  };
  for (const Case& test : cases) {
    InOwnProcess([&] {
      Install(test.User, test.Administrator);
      if (!test.Typed.empty()) Keyboard.Type(test.Typed + u"\r");
      Start(5);
      Numbers order;
      const AnnouncementWatch wait{kBeforeHotKeyWaitGuid, [&] {
                                     order = BootOrder();
                                     Keyboard.Press(u'b');
                                   }};
      OnStart = [&] { EXPECT_EQ(BootOrder(), order); };
      EXPECT_EQ(Boot(), Ending::Stopped);
      EXPECT_EQ(Booted, test.Booted) << &test - cases;
      EXPECT_EQ(BootOrder(), order);
      EXPECT_EQ(Global(u"Boot0005"), inactive);
      return true;
    });
  }
}

// Hearing a request for the boot menu differs from choosing a device only before any check, where
// the administrator password is set: the menu asks for it on its way in.
TEST_F(PasswordTest, TheBootMenuIsHeardWhereADeviceMayBeChosenOrTheMenuWillAsk) {
  using enum AccessLevel;
  struct Case {
    bool User, Administrator;
    AccessLevel Level;
    bool Heard, Chosen;
  };
  const Case cases[] = {
      {false, false, NotGranted, true, true},  {false, true, NotGranted, true, true},
      {true, false, NotGranted, false, false}, {true, false, Full, false, false},
      {true, true, NotGranted, true, false},   {true, true, Restricted, false, false},
      {true, true, Full, true, true},
  };
  Start();
  for (const Case& test : cases) {
    Install(Field(test.User ? kUser : u""), Field(test.Administrator ? kAdministrator : u""));
    gAccessLevel = test.Level;
    EXPECT_EQ(MayRequestBootMenu(), test.Heard) << &test - cases;
    EXPECT_EQ(MayChooseBootDevice(), test.Chosen) << &test - cases;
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
