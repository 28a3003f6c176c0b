// The update utility, from the file browser to the board's flash chip.
#include <cstdlib>

#include "board/boot_mode.h"
#include "platform/hob.h"
#include "post/board_setup.h"
#include "tests/host/update/update_test.h"

namespace {

using namespace std::chrono_literals;

class FlashUtility : public UpdateTest {
 protected:
  void OpenBrowser() {
    OpenUtility();
    PressTwice(u"via Storage Devices(s)");
  }

  // Up to the last question, or to a complaint.
  void Read(std::u16string_view file) {
    ClickOn(file);
    if (PageShows(u"Important Notice!!!")) ClickOn(u"Yes");
    ASSERT_TRUE(PageShows(u"Do you want to read this file?"));
    ClickOn(u"Yes");
  }

  static Bytes SignedWith(const std::string& options, const std::string& name) {
    const std::string tool = "/usr/bin/python3 -B " FOYER_SOURCE_DIR "/tools/build_capsule.py . ";
    EXPECT_EQ(std::system((tool + name + " " + options).c_str()), 0);
    return ReadBuildProduct(name);
  }

  void AskAtNextBoot(uint64_t indications) {
    Variables.Set(u"OsIndications", kGlobalVariableGuid, BytesOf(indications));
    board::ChooseBootMode(/*activeImageDamaged=*/false);
    BootPressing(u' ');
  }
};

TEST_F(FlashUtility, FlashesAFileFromAFolderAndIgnoresInputMeanwhile) {
  Stick.Files.Put(u"BIOS\\Old\\Release 5214.cap", Bytes(1234));
  Stick.Files.Put(u"BIOS\\NEW.CAP", Update);
  Stick.Files.Put(u"BIOS\\Mixed.Cap", Update);
  OpenUtility();
  ClickOn(u"via Storage Devices(s)");
  SaveScreenshot("update_source");
  ClickOn(u"Next");
  EXPECT_TRUE(PageShows(u"Model: ORVEX K410M-D R3.0") && PageShows(u"Version: 5214"));

  ClickOn(u"BIOS          <DIR>");
  EXPECT_TRUE(PageShows(u"Old          <DIR>        ")) << "a name takes the room it needs";
  ClickOn(u"Old");
  EXPECT_TRUE(PageShows(u"File Path: fs0:\\BIOS\\Old\\"));
  Press(kEnterKey);  // On "..".
  EXPECT_FALSE(PageShows(u"Mixed"));
  SaveScreenshot("update_browser");
  Read(u"NEW.CAP");
  EXPECT_TRUE(PageShows(u"Model: ORVEX K410M-D R3.0\n  Ver. 5301\n  Date: 03/02/2026"));
  SaveScreenshot("update_question");

  Clock.After(700ms, [this] {
    SaveScreenshot("update_writing");
    EXPECT_TRUE(PageShows(u"Processing...") && !PageShows(u"[ESC] Exit") && !RunsUpdate());
    Keyboard.Press(SCAN_ESC);
    Keyboard.Press(kEnterKey);
  });
  ClickOn(u"Yes");
  EXPECT_TRUE(PageShows(u"Update successfully! System will be reset!"));
  SaveScreenshot("update_done");
  EXPECT_TRUE(RunsUpdate());
  EXPECT_FALSE(Ended());
  ClickOn(u"Ok");
  EXPECT_EQ(Ended(), Ending::Reset);
}

TEST_F(FlashUtility, RefusesBadFilesWithoutRunningOrWritingAnything) {
  Bytes tampered = Update;
  tampered[tampered.size() / 2] ^= 1;
  Bytes relabelled = Update;
  relabelled[64] = '9';  // The version.
  const struct {
    std::u16string Name;
    Bytes Contents;
    std::u16string Message;
  } cases[] = {
      {u"tampered.cap", tampered, u"not a proper BIOS!"},
      {u"relabelled.cap", relabelled, u"not a proper BIOS!"},
      {u"model.cap", SignedWith("--model Another", "another_model.cap"), u"not a proper BIOS!"},
      {u"unsigned.cap", firmware::ToBytes(BoardVolume()), u"not a proper BIOS!"},
      {u"truncated.cap", Bytes(Update.begin(), Update.end() - 1), u"not a UEFI BIOS!"},
      {u"garbage.cap", Bytes(70000, 0x5A), u"not a UEFI BIOS!"},
      {u"empty.cap", {}, u"Reading failed!"},
  };
  for (const auto& bad : cases) Stick.Files.Put(bad.Name, bad.Contents);
  Stick.Files.Put(u"good.cap", Update);
  OpenBrowser();

  for (const auto& bad : cases) {
    Read(bad.Name);
    EXPECT_TRUE(PageShows(bad.Message)) << &bad - cases;
    Press(kEnterKey);
    Press(SCAN_DOWN, 2);
  }
  EXPECT_EQ(DriverStarts, 0);
  Read(u"good.cap");
  ClickOn(u"No");
  EXPECT_EQ(LocateProtocol<FLASH_PROTOCOL>(), Resident);
  EXPECT_EQ(Chip.WriteFailures.Count(), 0U);

  Read(u"good.cap");
  ClickOn(u"Yes");
  EXPECT_TRUE(RunsUpdate());
}

TEST_F(FlashUtility, AFailedWriteKeepsTheOldImageAndGivesTheKeyboardBack) {
  Stick.Files.Put(u"NEW.CAP", Update);
  OpenBrowser();
  const size_t sectors = Update.size() / board::kSectorSize;
  for (const size_t failing : {size_t{1}, sectors, sectors + 1}) {
    Chip.WriteFailures.FailNth(failing);
    Read(u"NEW.CAP   ");
    ClickOn(u"Yes");
    EXPECT_TRUE(PageShows(u"BIOS update failed!") && PageShows(u"could not be written"));
    Press(kEnterKey);
    EXPECT_TRUE(PageShows(u"File Path: "));
    EXPECT_FALSE(RunsUpdate());
    EXPECT_EQ(LocateProtocol<FLASH_PROTOCOL>(), Resident);
  }
}

TEST_F(FlashUtility, WarnsOfDriveEncryptionWhenTheSecurityChipIsOn) {
  Stick.Files.Put(u"NEW.CAP", Update);
  OpenBrowser();
  for (const uint8_t on : {1, 0}) {
    Bytes setup = Variables.Data(kSetupName, kSetupGuid);
    SetSetupByte(setup, SetupByte::SecurityDevice, on);
    Variables.Set(kSetupName, kSetupGuid, setup);
    ClickOn(u"NEW.CAP");
    EXPECT_EQ(PageShows(u"Important Notice!!!"), on == 1);
    ClickOn(u"No");
    EXPECT_TRUE(PageShows(u"File Path: "));
  }
}

TEST_F(FlashUtility, LeavingAsksFirstEvenWithoutADrive) {
  Display.SetModes({{1024, 600}});
  Stick.Unplug();
  OpenBrowser();
  SaveScreenshot("update_no_drive");
  Press(SCAN_ESC);
  ClickOn(u"No");
  ClickOn(u"Exit");
  ClickOn(u"Yes");
  EXPECT_THAT(FocusedTexts(), testing::Contains(u"BIOS Update Utility"));
}

TEST_F(FlashUtility, ABadCapsuleIsReportedAndLeavingResets) {
  Stick.Files.Put(u"EFI\\UpdateCapsule\\bios.cap", ByteSpan{Update}.first(Update.size() / 2));
  AskAtNextBoot(0x04);
  EXPECT_EQ(GetBootMode(), BOOT_ON_FLASH_UPDATE);
  EXPECT_TRUE(PageShows(u"Update failed!"));
  Press(kEnterKey);
  Press(SCAN_ESC);
  ClickOn(u"Yes");
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(Variables.Value<uint64_t>(u"OsIndications", kGlobalVariableGuid), 0U);
}

TEST_F(FlashUtility, RecoveryRewritesTheDamagedSlotAndSparesTheGoodOne) {
  auto directory = *ReadAt<board::FLASH_DIRECTORY>(Chip.Blocks, 0);
  directory.ActiveSlot = 1;
  WriteAt(Chip.Blocks, 0, directory);
  Stick.Files.Put(u"NEW.CAP", Update);
  AskAtNextBoot(0x40);
  EXPECT_FALSE(Shows(u"via Internet"));
  Read(u"NEW.CAP");
  ClickOn(u"Yes");
  EXPECT_TRUE(RunsUpdate());
  EXPECT_TRUE(SameBytes(board::FlashChip::Find()->ReadSlot(0), BoardVolume()));
}

}  // namespace
