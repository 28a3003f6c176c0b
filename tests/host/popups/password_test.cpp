// Setting, changing and clearing passwords in their popup.
#include "board/digital_signature.h"
#include "engine/password_encoding.h"
#include "engine/variables/cache.h"
#include "platform/protocols/digital_signature.h"
#include "post/password/access.h"
#include "setupapp/display.h"
#include "setupapp/pages/advanced_frame.h"
#include "tests/support/lockable_drive.h"
#include "tests/support/password_fields.h"
#include "tests/support/setup_test.h"

namespace {

using firmware::Bytes;

constexpr std::u16string_view kLongest = u"twenty-characters-20";

class PasswordTest : public SetupTest {
 protected:
  void OpenSecurityForm() {
    EnterAdvancedMode();
    ClickOn(u"Security");
  }

  // Enter goes on to the next field, and from the last to Ok.
  void Fill(std::initializer_list<std::u16string_view> fields) {
    for (const std::u16string_view text : fields) Type(std::u16string{text} + kEnterKey);
    SaveScreenshot("password" + std::to_string(fields.size()));
    Press(kEnterKey);
  }

  static Bytes Stored() {
    const ByteSpan field = CachedVariable(kEngineSettingsVariable)
                               .subspan(offsetof(ENGINE_SETTINGS, AdministratorPassword),
                                        sizeof(ENGINE_SETTINGS::AdministratorPassword));
    return {field.begin(), field.end()};
  }
};

TEST_F(PasswordTest, LongestPasswordIsSetChangedAndCleared) {
  OpenSecurityForm();
  const Bytes none = Stored();
  Choose(u"Administrator Password");
  EXPECT_FALSE(PageShows(u"Current"));
  Fill({std::u16string{kLongest} + u"overflow", kLongest});
  EXPECT_THAT(Stored(), HoldsPassword(kLongest));

  Choose(u"Administrator Password");
  Fill({u"twenty-characters-21", u"new", u"new"});
  EXPECT_TRUE(PageShows(u"Invalid Current Password. Retry?"));
  EXPECT_THAT(Stored(), HoldsPassword(kLongest));
  Press(kEnterKey);
  Fill({u"TWENTY-characters-20", u"new", u"NEW"});
  EXPECT_THAT(Stored(), HoldsPassword(u"new"));

  Choose(u"Administrator Password");
  Fill({u"new", u"", u""});
  EXPECT_TRUE(PageShows(u"Clear Old Password. Continue?"));
  ClickOn(u"Cancel");
  EXPECT_THAT(Stored(), HoldsPassword(u"new"));
  Fill({u"new", u"", u""});
  ClickOn(u"Ok");
  EXPECT_EQ(Stored(), none);
  EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));
}

// The prompt at start-up takes a space, so the popup must store it.
TEST_F(PasswordTest, APasswordWithSpacesOpensTheMachineAsTyped) {
  OpenSecurityForm();
  Choose(u"Administrator Password");
  Fill({u"open sesame", u"open sesame"});
  RunInsideSetup([] {
    EXPECT_EQ(MatchPassword(u"open sesame").Level, AccessLevel::Full);
    EXPECT_EQ(MatchPassword(u"opensesame").Level, AccessLevel::NotGranted);
  });
}

TEST_F(PasswordTest, BadEntriesAreRejectedAndTheFieldsEmptied) {
  OpenSecurityForm();
  Choose(u"Administrator Password");
  const auto expectRejected = [&](std::initializer_list<std::u16string_view> fields) {
    const Bytes before = Stored();
    Fill(fields);
    EXPECT_TRUE(PageShows(u"Invalid Password"));
    Press(kEnterKey);
    EXPECT_FALSE(PageShows(u"*"));
    EXPECT_EQ(Stored(), before);
  };
  expectRejected({u"ab", u"ab"});
  expectRejected({u"abcd", u"abce"});
  Fill({u"a\u00E4bcx\b", u"abc"});
  EXPECT_THAT(Stored(), HoldsPassword(u"abc"));

  Choose(u"Administrator Password");
  expectRejected({u"", u"other", u"other"});
  Press(SCAN_ESC);
  EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));
}

TEST_F(PasswordTest, WithoutTheBoardsHashAPasswordIsRefusedNotStoredInClear) {
  OpenSecurityForm();
  Handles.RemoveProtocol(DIGITAL_SIGNATURE_PROTOCOL::kGuid);
  const Bytes none = Stored();
  Choose(u"Administrator Password");
  Fill({kLongest, kLongest});
  EXPECT_TRUE(PageShows(u"The password was not changed: this board cannot store it safely."));
  SaveScreenshot("password_not_stored");
  EXPECT_EQ(Stored(), none);
  Press(kEnterKey);
  EXPECT_FALSE(PageShows(u"*"));
  EXPECT_FALSE(Pool.Holds(AsBytes(std::u16string_view{u"TWENTY-CHARACTERS-20"})));
}

// A current password that cannot be checked is not called wrong: the popup says what the prompt
// at start-up says of it, and nothing changes.
TEST_F(PasswordTest, ACurrentPasswordThatCannotBeCheckedIsNamedSo) {
  OpenSecurityForm();
  Choose(u"Administrator Password");
  Fill({u"secret", u"secret"});
  const auto expectNamed = [&](std::u16string_view message, const char* screenshot) {
    const Bytes before = Stored();
    Choose(u"Administrator Password");
    Fill({u"secret", u"new", u"new"});
    SaveScreenshot(screenshot);
    EXPECT_TRUE(PageShows(message));
    EXPECT_FALSE(PageShows(u"Invalid Current Password"));
    EXPECT_EQ(Stored(), before);
    Press(kEnterKey);
    Press(SCAN_ESC);
  };
  Handles.RemoveProtocol(DIGITAL_SIGNATURE_PROTOCOL::kGuid);
  expectNamed(u"This board cannot check the password", "password_uncheckable");
  // A field that names no rounds, with the hash or without.
  RunInsideSetup([] {
    const MutableByteSpan settings = CachedVariable(kEngineSettingsVariable);
    const size_t rounds = offsetof(ENGINE_SETTINGS, AdministratorPassword) +
                          sizeof(ENGINE_SETTINGS::AdministratorPassword) -
                          sizeof(SALTED_PASSWORD_TAIL) + offsetof(SALTED_PASSWORD_TAIL, Iterations);
    std::ranges::fill(settings.subspan(rounds, sizeof(uint16_t)), uint8_t{0});
  });
  expectNamed(u"The stored password is damaged", "password_damaged");
  RunInsideSetup([] { ASSERT_EQ(board::InstallDigitalSignature(), EFI_SUCCESS); });
  expectNamed(u"The stored password is damaged", "password_damaged");
}

TEST_F(PasswordTest, DrivePasswordGoesToTheDriveAlone) {
  LockableDrive drive{*this, 0, u"Test Drive"};
  OpenSecurityForm();
  ClickOn(u"Test Drive");
  Choose(u"Set User Password");
  Fill({u"secret", u"secret"});
  EXPECT_EQ(drive.UserPassword, "SECRET");
  const ByteSpan typed = AsBytes(std::u16string_view{u"SECRET"});
  EXPECT_TRUE(std::ranges::search(CachedVariable(kHddSecurityVariable), typed).empty());

  Choose(u"Set User Password");
  Fill({u"wrong", u"", u""});
  EXPECT_TRUE(PageShows(u"Invalid Current Password"));
  Press(kEnterKey);
  Fill({u"secret", u"", u""});
  EXPECT_EQ(drive.UserPassword, "");
}

}  // namespace
