#include "engine/hdd_security.h"
#include "engine/hii/strings.h"
#include "engine/questions/storage.h"
#include "tests/host/boot/boot_test.h"
#include "tests/support/lockable_drive.h"

namespace {

constexpr EFI_STATUS_CODE_VALUE kStaysLocked = 0x03051004;

class DriveSecurityTest : public BootTest {
 protected:
  void TypeWrong(int times) {
    for (int i = 0; i < times; ++i) {
      Keyboard.Type(u"no\r");
      Answer(u"Invalid Password");
    }
  }

  static SETUP_CONTROL& Question(size_t offset) {
    return FindControl([=](const SETUP_CONTROL& control) {
      const auto storage = GetControlStorage(control);
      return storage && storage->Variable == kHddSecurityVariable && storage->Offset == offset;
    });
  }

  LockableDrive Drive{*this, 2, u"Vault", "SECRET", "MASTER"};
};

TEST_F(DriveSecurityTest, ALockedDriveIsUnlockedConnectedFrozenAndItsPasswordForgotten) {
  const AnnouncementWatch ready{kHddSecurityReadyGuid};
  Answer(u"P2:Vault", u's');
  Keyboard.Type(u"ecret\r");
  AddOption(0, kStaysUp);
  Start();
  EXPECT_FALSE(Drive.Locked);
  EXPECT_THAT(Drivers.Connected, testing::Contains(Drive.Handle));
  EXPECT_FALSE(Console.Shows(u"Vault"));

  Keyboard.Type(u"other\r");
  const LockableDrive late{*this, 0, u"Late", "OTHER"};
  EXPECT_FALSE(late.Locked);
  EXPECT_EQ(ready.Count, 2U);
  EXPECT_STREQ(Drive.Records()[0].Password, "SECRET");

  OnStart = [&] {
    EXPECT_TRUE(Drive.Frozen && late.Frozen);
    Events.SignalGroup(kEventExitBootServicesGuid);
  };
  EXPECT_EQ(Boot(), Ending::Stopped);
  for (const auto& record : Drive.Records()) EXPECT_TRUE(AllZero(AsBytes(record.Password)));
}

TEST_F(DriveSecurityTest, TheFifthAttemptStillCounts) {
  TypeWrong(3);
  Answer(u"Enter Master password:", u'x');
  TypeWrong(1);
  Keyboard.Type(u"master\r");
  Start();
  EXPECT_FALSE(Drive.Locked);
  EXPECT_EQ(Reports(kMajorError, kStaysLocked), 0U);
}

TEST_F(DriveSecurityTest, FiveWrongPasswordsLeaveTheDriveLockedAndTheBootGoesOn) {
  TypeWrong(2);
  Keyboard.Type(SCAN_ESC);
  TypeWrong(2);
  Keyboard.Type(u"no\r");
  Answer(u"Invalid Password. HDD is Locked");
  Start();
  EXPECT_TRUE(Keyboard.Done());
  EXPECT_EQ(Drive.WrongPasswords, 5U);
  EXPECT_EQ(Reports(kMajorError, kStaysLocked), 1U);
}

TEST_F(DriveSecurityTest, WithoutAMasterPasswordEscGivesUp) {
  Drive.MasterPassword.clear();
  Keyboard.Type(SCAN_ESC);
  Answer(u"HDD is Locked");
  Start();
  EXPECT_TRUE(Keyboard.Done());
}

TEST_F(DriveSecurityTest, ADriveThatTakesNoMorePasswordsSaysSoAtOnce) {
  Drive.WrongPasswords = 5;
  Answer(u"Power-off the system and then power it on to unlock the drive");
  Start();
  EXPECT_TRUE(Keyboard.Done());
  EXPECT_EQ(Reports(kMajorError, kStaysLocked), 0U);
}

TEST_F(DriveSecurityTest, ADriveWhosePortCannotBeReadIsNamedByItsPlace) {
  Drive.PortKnown = false;
  Answer(u"HDD0:Vault", u's');
  Keyboard.Type(u"ecret\r");
  Start();
  EXPECT_FALSE(Drive.Locked);
  OpenSetup();
  EXPECT_EQ(FetchHiiString(gModuleHiiHandle, UpdateIdeSecDevEntry(0)).view(), u"HDD0:Vault");
}

TEST_F(DriveSecurityTest, SetupChecksChangesAndClearsThePassword) {
  Keyboard.Type(SCAN_ESC).Type(u"master\r");
  Start();
  OpenSetup();
  EXPECT_EQ(FetchHiiString(gModuleHiiHandle, UpdateIdeSecDevEntry(0)).view(), u"P2:Vault");
  SelectHddSecurityDrive(0);
  EXPECT_THAT(ToNumbers(CachedVariable(kHddSecurityVariable).first(16)),
              ElementsAre(1, 1, 1, 0, 0, 1, 1, 1));
  const SETUP_CONTROL& user = Question(18);
  EXPECT_EQ(CheckHddPasswordEntry(user), EFI_SUCCESS);
  EXPECT_EQ(CheckHddPasswordEntry(user, u"master"), EFI_UNSUPPORTED);

  EXPECT_EQ(SetHddPasswordFromPage(user, u"new"), EFI_SUCCESS);
  EXPECT_EQ(Drive.UserPassword, "NEW");
  EXPECT_EQ(SetHddPasswordFromPage(user, u""), EFI_SUCCESS);
  RefreshHddPasswordState();
  EXPECT_EQ(CheckHddPasswordEntry(user), EFI_UNSUPPORTED);

  // The drive's own "unsupported" must not tell the caller to store the text.
  Drive.Frozen = true;
  Answer(u"did not accept");
  EXPECT_EQ(SetHddPasswordFromPage(user, u"late"), EFI_DEVICE_ERROR);
  EXPECT_EQ(SetHddPasswordFromPage(SETUP_CONTROL{}, u"other"), EFI_UNSUPPORTED);
}

}  // namespace
