// The overclocking profile page, with the reference board's codec.
#include "engine/questions/storage.h"
#include "engine/upcalls.h"
#include "setupapp/display.h"
#include "setupapp/events.h"
#include "setupapp/pages/advanced_frame.h"
#include "tests/support/setup_test.h"

namespace {

using firmware::Bytes;
using testing::ElementsAre;

// Saves and loads overclocking profiles through the page, with a USB drive whose files the tests
// prepare and inspect. SaveAs and Load only start an action; Acknowledge has to follow, since it
// checks the message, closes it and makes sure that the page is still there. Core Performance
// Boost is the setting watched to see whether a load took effect.
class ProfileTest : public SetupTest {
 protected:
  void OpenPage() {
    ClickOn(u"Tools");
    ClickOn(u"Overclocking Profile");
  }

  void SaveAs(std::u16string_view name, uint32_t shiftState = 0) {
    Press({SCAN_F2, shiftState});
    Type(std::u16string{name} + kEnterKey);
  }

  void Load(std::u16string_view name) {
    ClickOn(name);
    ClickOn(u"Yes");
  }

  void Acknowledge(std::u16string_view message) {
    EXPECT_TRUE(PageShows(message)) << testing::PrintToString(PageTexts());
    Press(kEnterKey);
    EXPECT_TRUE(PageShows(u"File Path: "));
  }

  void LeavePage() {
    Press(SCAN_ESC);
    ClickOn(u"Yes");
    EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));
  }

  static uint64_t Boost() { return *GetControlNumber(Control(u"Core Performance Boost")); }
  static void SetBoost(uint64_t value) {
    SetControlNumber(Control(u"Core Performance Boost"), value);
  }
};

TEST_F(ProfileTest, SavedSettingsComeBackFromAFolder) {
  auto& files = AddDisk().Files;
  // A file of this name is already in the folder, so the save has to replace it, and the load
  // further down would fail on leftover filler.
  files.Put(u"profiles\\fast.CMO", Bytes(5000, 0xFF));
  files.Put(u"profiles\\notes.txt", Bytes{1});
  EnterAdvancedMode();
  SetBoost(0);
  OpenPage();
  ClickOn(u"profiles");
  SaveAs(u"fast");
  Acknowledge(u"BIOS settings saved: fs0:\\profiles\\fast.CMO");
  SaveScreenshot("profiles");
  LeavePage();

  // Changed away from the saved 0, so that answering No, which keeps 1, can be told from a load
  // that brings 0 back.
  SetBoost(1);
  OpenPage();
  Press(kEnterKey);
  ClickOn(u"fast.CMO");
  ClickOn(u"No");
  EXPECT_EQ(Boost(), 1U);
  Load(u"fast.CMO");
  Acknowledge(u"loaded successfully");
  LeavePage();
  EXPECT_EQ(Boost(), 0U);
  EXPECT_EQ(files.OpenCount(), 0U);
}

TEST_F(ProfileTest, PageOutlivesEveryFailureAndACapture) {
  auto& files = AddDisk().Files;
  files.Put(u"damaged.cmo", Bytes(300, 0x5A));
  files.Put(u"empty.cmo", {});
  EnterAdvancedMode();
  OpenPage();
  Load(u"damaged.cmo");
  Acknowledge(u"(File has been damaged)");
  Load(u"empty.cmo");
  Acknowledge(u"failed to read the profile");
  // These names point at the root, the parent folder and another volume. A typed name must stay
  // within the folder on show, and the listing at the end proves that none of them made a file.
  for (const char16_t* name : {u"\\damaged", u"../up", u"fs1:x"}) {
    SaveAs(name);
    Acknowledge(u"failed to save the profile");
  }
  files.ReadOnly = true;
  SaveAs(u"new");
  Acknowledge(u"NTFS format is not supported");
  // The drive is still read-only, so the capture fails as well, and its message must give way to
  // the profile page and not to the settings.
  Press(SCAN_F12);
  Press(kEnterKey);
  Acknowledge(u"Screen Capture Failed");
  Press(SCAN_ESC);
  ClickOn(u"No");
  Load(u"damaged.cmo");
  Acknowledge(u"(File has been damaged)");
  EXPECT_THAT(files.List(), ElementsAre(u"damaged.cmo", u"empty.cmo"));
  LeavePage();
}

TEST_F(ProfileTest, CodecWithNothingToSaveLeavesTheOldFile) {
  auto& files = AddDisk().Files;
  files.Put(u"old.CMO", Bytes{1, 2, 3});
  EnterAdvancedMode();
  RunInsideSetup([] {
    // This codec fails without touching the size or the buffer. The old file keeps its three bytes
    // only if it is left alone until the codec has delivered something.
    LoadOcProfileFromUsb([](OcProfileRequest, size_t*, void**) { return OcProfileResult::Failed; });
  });
  SaveAs(u"old");
  Acknowledge(u"failed to save the profile");
  EXPECT_EQ(files.Contents(u"old.CMO"), (Bytes{1, 2, 3}));
}

TEST_F(ProfileTest, SettingsTextListsTheBoardsSettingsInPlaceOfALongerFile) {
  auto& files = AddDisk().Files;
  // Far longer than the text that replaces it. If the old length stayed, the x bytes would follow
  // the new text and the check of its ending would fail.
  files.Put(u"now_setting.txt", Bytes(100000, 'x'));
  EnterAdvancedMode();
  OpenPage();
  SaveAs(u"now", EFI_LEFT_CONTROL_PRESSED);
  Acknowledge(u"fs0:\\now_setting.txt");

  const Bytes file = *files.Contents(u"now_setting.txt");
  std::u16string text(file.size() / sizeof(char16_t), 0);
  CopyBytes(AsMutableBytes(text), file);
  // The text begins with a byte order mark. The seconds are left out of the comparison because the
  // clock runs on during the test.
  EXPECT_TRUE(text.starts_with(u"\uFEFF[2024/03/15 10:30:"));
  EXPECT_TRUE(text.ends_with(u"]\r\n"));
  EXPECT_NE(text.find(u"\r\nSATA Mode [AHCI]\r\n"), text.npos);
  EXPECT_NE(text.find(u"\r\nI/O Address [3f8]\r\n"), text.npos);
  EXPECT_EQ(text.find(u"Base Clock"), text.npos);  // hidden while the tuner is automatic
}

// As from a list that still shows a drive or a folder that has gone.
TEST_F(ProfileTest, ARowPastTheEndOfEitherListOpensNothing) {
  AddDisk().Files.Put(u"a.cmo", Bytes(300, 0x5A));
  EnterAdvancedMode();
  OpenPage();
  // Sends the event that a click on a row would cause, with a row number of the test's choosing.
  // With one drive and one file, row 0 is the last in both lists and row 1 is already past the
  // end.
  const auto chooseRow = [this](uint64_t row) {
    RunInsideSetup([row] {
      DispatchWidgetEvent(*GetFocusedNode(), ControlEvent::Activate, ControlValue::OfNumber(row));
    });
  };
  const ELEMENT_NODE* files = GetFocusedNode();
  chooseRow(1);
  FocusOn(u"fs0:\\", SCAN_LEFT);
  ASSERT_NE(GetFocusedNode(), files);
  chooseRow(1);
  EXPECT_TRUE(PageShows(u"File Path: fs0:\\"));
  EXPECT_TRUE(PageShows(u"a.cmo"));
  LeavePage();
}

TEST_F(ProfileTest, NeedsAUsbDrive) {
  AddDisk(firmware::Path::SataDrive());
  EnterAdvancedMode();
  OpenPage();
  EXPECT_TRUE(PageShows(u"Unable to launch O.C. Profile"));
}

}  // namespace
