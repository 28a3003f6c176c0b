// The front page and every list from which a device is booted or the boot order changed.
#include "engine/variables/cache.h"
#include "gui/application.h"
#include "platform/load_option.h"
#include "platform/protocol.h"
#include "platform/protocols/fast_boot.h"
#include "platform/variable.h"
#include "setupapp/display.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/boot_menu.h"
#include "tests/firmware/storage/volume_image.h"
#include "tests/support/boot_options.h"
#include "tests/support/password_fields.h"
#include "tests/support/setup_test.h"

namespace {

using firmware::Path;
using testing::ElementsAre;
using testing::IsEmpty;

// Boots simulated loaders through the F8 menu before setup, the boot menu inside setup and the
// front page's tiles, and checks which ran, in what order, and what the user then sees. AddOptions
// fills the disk and the boot variables, and must run before the machine starts in the tests that
// need devices. Each loader then records its number and the state of the screen in the fixture,
// which the tests read back. Two parameterized fixtures repeat one test body over several ways of
// opening a menu or a shell. The last test covers the stored order of the front page's tools.
constexpr char16_t kLayoutName[] = u"FPLayoutOrder";
constexpr EFI_GUID kLayoutGuid{
    0x4DB88A62, 0x6721, 0x47A0, {0x90, 0x82, 0x28, 0x0B, 0x00, 0x32, 0x35, 0x94}};

class BootPagesTest : public SetupTest {
 protected:
  // Loaders that leave the display in another mode, and return.
  void AddOptions() {
    constexpr EFI_GUID kPartition{0x11111111, 0x2222, 0x3333, {4, 4, 5, 5, 5, 5, 5, 5}};
    Display.SetModes({{800, 600}, {1024, 768}});
    // The disk is known by its full path, while each option's path begins at the partition, so the
    // boot code has to find the drive by the partition's GUID.
    firmware::Disk& disk = AddDisk(Path::SataDrive(0).Partition(1, kPartition));
    for (const uint16_t number : {1, 2, 3, 4, 5}) {
      // The number is captured by value because the loader runs long after this loop has ended;
      // the fixture is captured by pointer and has to outlive the boot.
      const auto entry = [=, this](EFI_HANDLE /*image*/, EFI_SYSTEM_TABLE* /*table*/) {
        Booted.push_back(number);
        // The number is recorded before the stop, so a test that stops here still sees which
        // loader was reached.
        if (StopAtBoot) Power.Stop();
        // This has to be read before SetMode below, since a change of mode can itself clear the
        // screen and hide what a menu left behind.
        ClearAtStart.push_back(ScreenIsClear());
        auto* gop = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
        gop->SetMode(gop, 0);
        return EFI_ABORTED;
      };
      // One digit is appended, so the numbers have to stay below 10: 3 gives "System 3". Devices
      // relies on the prefix.
      const std::u16string name = u"System " + std::u16string(1, u'0' + number);
      const uint32_t attributes = (number == kDisabled ? 0 : LOAD_OPTION_ACTIVE) |
                                  (number == kHidden ? LOAD_OPTION_HIDDEN : 0);
      disk.Files.Put(u"\\" + name, Images.NewExecutable({entry, false, {}}));
      Variables.Set(
          OptionName{u"Boot", number}.c_str(), kGlobalVariableGuid,
          LoadOptionBytes(name, Path{}.Partition(1, kPartition).File(u"\\" + name), attributes));
    }
    // The order differs from the numeric one, so a test can tell whether the boot followed this
    // variable or merely counted upwards.
    Variables.Set(kBootOrderName, kGlobalVariableGuid,
                  AsBytes(Numbers{3, kHidden, 1, 2, kDisabled}));
  }

  void OpenFrontPage() {
    EnterAdvancedMode();
    Press(SCAN_ESC);
    Press(kEnterKey);
  }

  // Drags by the distance between the two top left corners, so a row at (100, 300) dropped on one
  // at (100, 200) moves by (0, -100). Both bounds are taken before the drag, which rearranges the
  // page.
  void DragOnto(std::u16string_view moved, std::u16string_view target) {
    const gfx::IntRect from = TextView(moved).GetBounds();
    const gfx::IntRect to = TextView(target).GetBounds();
    MoveTo(TextView(moved));
    Drag(to.Left - from.Left, to.Top - from.Top);
  }

  // Keeps the page's own order. The message that a boot failed also starts with "System", so call
  // this while the list is showing.
  static std::vector<std::u16string> Devices() {
    std::vector<std::u16string> texts = PageTexts();
    std::erase_if(texts, [](const std::u16string& text) { return !text.starts_with(u"System"); });
    return texts;
  }

  // Reads the stored variable rather than the page, which lets a test see whether a change has
  // been saved yet.
  Numbers BootOrder() const {
    return ToNumbers(Variables.Data(kBootOrderName, kGlobalVariableGuid));
  }

  // Nothing of a menu or of the pointer is left for a loader to write over.
  bool ScreenIsClear() const {
    const bool black =
        std::ranges::all_of(Display.Pixels(), [](uint32_t pixel) { return pixel == 0; });
    // An empty console passes too, as the search then finds nothing.
    return black && Console.Text().find_first_not_of(" \n") == std::string::npos;
  }

  // Both passwords, where the board's fast boot waives the check at start-up.
  void WaivePasswords() {
    constexpr EFI_GUID kSettingsGuid{
        0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
    constexpr EFI_GUID kCheckGuid{
        0xEF08280A, 0xBC68, 0x491B, {0xAB, 0x3B, 0x59, 0x25, 0x62, 0xDA, 0xE5, 0x83}};
    // The two fields are joined in this order, the user's before the administrator's, followed by
    // one more byte.
    firmware::Bytes settings = DigestPasswordField(kUserPassword);
    firmware::Append(settings, DigestPasswordField(kAdministratorPassword));
    settings.push_back(0);
    Variables.Set(u"KORVEPSetup", kSettingsGuid, settings, kStoredBootOnly);
    Variables.Set(u"CheckUserPSW", kCheckGuid, firmware::Bytes{0});
    Handles.Install(&kWaivingPolicy);
  }

  // Static, because its address is installed as a protocol and has to stay valid after
  // WaivePasswords returns.
  static constexpr FAST_BOOT_POLICY kWaivingPolicy{1, {}, 0};
  static constexpr std::u16string_view kUserPassword = u"user";
  static constexpr std::u16string_view kAdministratorPassword = u"admin";
  // Active but hidden: the boot menus list it and the default boot tries it, while the Boot Order
  // page leaves it out.
  static constexpr uint16_t kHidden = 4;
  // Not active: it is neither listed nor tried, yet it has to keep its place in the stored order.
  static constexpr uint16_t kDisabled = 5;
  bool StopAtBoot = false;
  Numbers Booted;
  std::vector<bool> ClearAtStart;
};

TEST_F(BootPagesTest, PostMenuBootsTheNamedDeviceThenTheOthersAndFallsBackToSetup) {
  AddOptions();
  BootPressing(SCAN_F8);
  SaveScreenshot("post_menu");
  EXPECT_THAT(Devices(), ElementsAre(u"System 3", u"System 4", u"System 1", u"System 2"));
  ClickOn(u"System 1");
  // Only the one chosen is explained: the others are tried in turn.
  EXPECT_TRUE(Shows(u"System 1 could not be booted (Aborted)."));
  SaveScreenshot("post_menu_boot_failed");
  Press(kEnterKey);
  // The chosen 1 goes first, then the stored order 3, 4, 1, 2, 5 without repeating 1 and without
  // the disabled 5.
  EXPECT_THAT(Booted, ElementsAre(1, 3, kHidden, 2));
  EXPECT_FALSE(Ended());
  EXPECT_TRUE(EqualsFullRedraw());
}

TEST_F(BootPagesTest, PostMenuBootsByDefaultOnEscape) {
  AddOptions();
  BootPressing(SCAN_F8);
  // Moves the selection off the first row, to show that Escape ignores it and boots in the stored
  // order.
  Press(SCAN_DOWN);
  Press(SCAN_ESC);
  EXPECT_THAT(Booted, ElementsAre(3, kHidden, 1, 2));
}

TEST_F(BootPagesTest, PostMenuLeadsIntoSetup) {
  AddOptions();
  BootPressing(SCAN_F8);
  ClickOn(u"Enter Setup");
  EXPECT_THAT(Booted, IsEmpty());
  EXPECT_TRUE(gAdvancedRoot);
}

// F8 is heard before any password was asked, so the menu asks it, and comes only at the level that
// may choose a device; the user's password boots as though the key had not been pressed.
TEST_F(BootPagesTest, PostMenuBehindAWaivedPasswordComesOnlyForTheAdministrator) {
  AddOptions();
  WaivePasswords();
  StopAtBoot = true;
  // Typed ahead of the boot, so that the password is already waiting when it is asked for.
  Keyboard.Type(SCAN_F8).Type(std::u16string{kUserPassword} + u"\r");
  BootPressing(SCAN_F8);
  EXPECT_FALSE(Shows(u"Please select boot device:"));
  EXPECT_EQ(Ended(), Ending::Stopped);
  // The stop in the first loader leaves just 3 here; otherwise the failing loaders would go on to
  // 4, 1 and 2.
  EXPECT_THAT(Booted, ElementsAre(3));
  EXPECT_EQ(gAccessLevel, AccessLevel::Restricted);
}

TEST_F(BootPagesTest, PostMenuBehindAWaivedPasswordOpensForTheAdministrator) {
  AddOptions();
  WaivePasswords();
  StopAtBoot = true;
  Keyboard.Type(SCAN_F8).Type(std::u16string{kAdministratorPassword} + u"\r");
  BootPressing(SCAN_F8);
  EXPECT_TRUE(Shows(u"Please select boot device:"));
  ClickOn(u"System 1");
  // The same choice without the stop gives 1, 3, 4, 2, as in the first test.
  EXPECT_THAT(Booted, ElementsAre(1));
}

TEST_F(BootPagesTest, BootMenuStartsItsRowAndRestoresTheScreen) {
  AddOptions();
  EnterAdvancedMode();
  RunInsideSetup(OpenBootMenu);
  SaveScreenshot("boot_menu");
  EXPECT_THAT(Devices(), ElementsAre(u"System 3", u"System 4", u"System 1", u"System 2"));
  ClickOn(u"System 2");
  // Inside setup a failed choice is not followed by the other devices, unlike in the menu before
  // setup.
  EXPECT_THAT(Booted, ElementsAre(2));
  EXPECT_TRUE(Shows(u"System 2 could not be booted (Aborted)."));
  // The loader switched to 800 by 600, which is 480000 pixels. Finding 786432 here shows that the
  // mode is already restored when the message appears, not just after it is closed.
  EXPECT_EQ(Display.Pixels().size(), 1024U * 768);
  SaveScreenshot("boot_failed");
  Press(kEnterKey);
  EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));
  EXPECT_EQ(Display.Pixels().size(), 1024U * 768);
  EXPECT_TRUE(EqualsFullRedraw());
}

TEST_F(BootPagesTest, BootMenuSaysWhenThereIsNothingToBoot) {
  EnterAdvancedMode();
  RunInsideSetup(OpenBootMenu);
  // The whole page is compared, so an empty list may leave no stray row or button.
  EXPECT_THAT(PageTexts(),
              ElementsAre(u"Boot Menu", u"The system cannot find any bootable devices.", u"Ok"));
}

TEST_F(BootPagesTest, DraggedBootOrderIsStoredAndSurvivesTheNextSave) {
  AddOptions();
  OpenFrontPage();
  const Numbers before = BootOrder();
  ClickOn(u"Boot Order");
  DragOnto(u"System 2", u"System 3");
  SaveScreenshot("boot_order");
  Press(SCAN_ESC);
  // Cancel stays on the page with the new order showing but nothing stored; Ok, after the second
  // Escape, stores it.
  ClickOn(u"Cancel");
  EXPECT_THAT(Devices(), ElementsAre(u"System 2", u"System 3", u"System 1"));
  EXPECT_EQ(BootOrder(), before);
  Press(SCAN_ESC);
  ClickOn(u"Ok");
  // The visible rows went from 3, 1, 2 to 2, 3, 1 and refill the first, third and fourth places.
  // The hidden 4 stays second and the disabled 5 last, so 3, 4, 1, 2, 5 becomes 2, 4, 3, 1, 5.
  EXPECT_THAT(BootOrder(), ElementsAre(2, kHidden, 3, 1, kDisabled));

  ClickOn(u"BBS Menu");
  SaveScreenshot("bbs_menu");
  ClickOn(u"System 1");
  EXPECT_THAT(Booted, ElementsAre(1));
  EXPECT_TRUE(Shows(u"System 1 could not be booted (Aborted)."));
  Press(kEnterKey);

  ClickOn(u"Enter Setup");
  // Setup may open on another page than the advanced one, and F7 is pressed just in that case.
  if (!IsAdvancedFrame(gCurrentPage)) Press(SCAN_F7);
  Press(SCAN_F10);
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  // A save from setup must not put back an order that it read before the drag.
  EXPECT_THAT(BootOrder(), ElementsAre(2, kHidden, 3, 1, kDisabled));
}

// Declared ahead because BootMenu's function takes the fixture, while the fixture is itself built
// on BootMenu.
class MenuBootTest;

// Each menu from which a device is booted, and how it is opened.
struct BootMenu {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* Name;
  void (*Open)(MenuBootTest& test);
};

// GoogleTest finds this by argument lookup; without it a failure would print the raw bytes of the
// struct, pointers included.
void PrintTo(const BootMenu& menu, std::ostream* out) { *out << menu.Name; }

// The using declarations make protected helpers public, since the lambdas that open the menus are
// not members of the fixture.
class MenuBootTest : public BootPagesTest, public testing::WithParamInterface<BootMenu> {
 public:
  using BootPagesTest::BootPressing;
  using BootPagesTest::ClickOn;
  using BootPagesTest::EnterAdvancedMode;
  using BootPagesTest::OpenFrontPage;
  using BootPagesTest::RunInsideSetup;
};

TEST_P(MenuBootTest, ALoaderChosenFromTheMenuFindsTheScreenClear) {
  AddOptions();
  // One mode, so that no switch of it clears the screen by the way.
  Display.SetModes({{1024, 768}});
  GetParam().Open(*this);
  ClickOn(u"System 2");
  // The menu before setup goes on to the other devices after 2 fails, so the list may hold more
  // than this one.
  EXPECT_THAT(Booted, testing::Contains(2));
  ASSERT_FALSE(ClearAtStart.empty());
  // Later loaders may find the screen as an earlier one or a message left it, so the first entry
  // is the one that counts.
  EXPECT_TRUE(ClearAtStart.front());
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuBootTest,
    testing::Values(BootMenu{"F8BeforeSetup",
                             [](MenuBootTest& test) { test.BootPressing(SCAN_F8); }},
                    BootMenu{"F8InSetup",
                             [](MenuBootTest& test) {
                               test.EnterAdvancedMode();
                               test.RunInsideSetup(OpenBootMenu);
                             }},
                    BootMenu{"BbsMenuTile",
                             [](MenuBootTest& test) {
                               test.OpenFrontPage();
                               test.ClickOn(u"BBS Menu");
                             }}),
    [](const testing::TestParamInfo<BootMenu>& info) { return std::string(info.param.Name); });

class ShellTest;

struct ShellLaunch {
  const char* Name;
  void (*Open)(ShellTest& test);
};

void PrintTo(const ShellLaunch& launch, std::ostream* out) { *out << launch.Name; }

class ShellTest : public BootPagesTest, public testing::WithParamInterface<ShellLaunch> {
 public:
  using BootPagesTest::ClickOn;
  using BootPagesTest::EnterAdvancedMode;
  using BootPagesTest::OpenFrontPage;
  using BootPagesTest::PageShows;

 protected:
  // The one that the board's forms name: OVMF's own.
  static constexpr EFI_GUID kBoardsShell{
      0x7C04A583, 0x9E3E, 0x4F1C, {0xAD, 0x65, 0xE0, 0x52, 0x68, 0xD0, 0xB4, 0xD1}};

  // The name is copied into the program, so it outlives this call. The result is returned after
  // the start is recorded, so a shell that ends in an error still counts as started.
  firmware::Bytes NewShell(std::string name, EFI_STATUS result) {
    const auto entry = [=, this](EFI_HANDLE /*image*/, EFI_SYSTEM_TABLE* /*table*/) {
      Started.push_back(name);
      return result;
    };
    return Images.NewExecutable({entry, false, {}});
  }

  // Grows over all launches of a test and is not reset between them, so each check names the
  // earlier starts as well.
  std::vector<std::string> Started;
};

// The board's built-in shell comes first, then a drive's; a shell that has run may end in an error,
// and only where nothing started is the user told so.
TEST_P(ShellTest, StartsTheBoardsShellOrSaysThatNothingStarted) {
  GetParam().Open(*this);
  SaveScreenshot(std::string{"nothing_started_"} + GetParam().Name);
  EXPECT_TRUE(PageShows(u"The program was not found on any drive."));
  ClickOn(u"Ok");

  firmware::Disk& drive = AddDisk(Path::UsbDrive());
  // Both names hold a shell that returns an error, yet the log must show one start: a shell that
  // has run ends the search, whatever it returns.
  for (const char16_t* name : {u"\\\\shell.efi", u"\\\\Shell.efi"}) {
    drive.Files.Put(name, NewShell("drive", EFI_ABORTED));
  }
  GetParam().Open(*this);
  EXPECT_THAT(Started, ElementsAre("drive"));
  EXPECT_FALSE(PageShows(u"not found"));

  ASSERT_TRUE(Volumes.Add(firmware::BuildVolume(
      {{kBoardsShell, EFI_FV_FILETYPE_APPLICATION,
        firmware::BuildSection(EFI_SECTION_PE32, NewShell("built-in", EFI_SUCCESS))}})));
  GetParam().Open(*this);
  // The drive still holds its shell, so a single new entry shows that the built-in one took
  // precedence and nothing ran after it.
  EXPECT_THAT(Started, ElementsAre("drive", "built-in"));
  EXPECT_FALSE(PageShows(u"not found"));
}

INSTANTIATE_TEST_SUITE_P(Launches, ShellTest,
                         testing::Values(ShellLaunch{"ShellTile",
                                                     [](ShellTest& test) {
                                                       // The test launches three times, and a later launch
                                                       // may already find the tile on the page.
                                                       if (!ShellTest::PageShows(u"UEFI Shell"))
                                                         test.OpenFrontPage();
                                                       test.ClickOn(u"UEFI Shell");
                                                     }},
                                         ShellLaunch{"LaunchShellItem",
                                                     [](ShellTest& test) {
                                                       // Advanced mode is entered just once; later launches
                                                       // find its root already set.
                                                       if (!gAdvancedRoot) test.EnterAdvancedMode();
                                                       test.ClickOn(u"Exit");
                                                       test.ClickOn(u"Launch EFI Shell");
                                                     }}),
                         [](const testing::TestParamInfo<ShellLaunch>& info) {
                           return std::string(info.param.Name);
                         });

// The order is kept as a tile is dropped: leaving from this page saves nothing.
TEST_F(BootPagesTest, FrontPageKeepsTheOrderOfItsToolsAtOnce) {
  // A damaged order: 9 is repeated, 77 is no tool, and 5 and 8 are missing. The page takes it as
  // 9, 6, 7, 5, 8, dropping the first two faults and adding the missing tools at the end.
  Variables.Set(kLayoutName, kLayoutGuid, AsBytes(Numbers{9, 9, 77, 6, 7}));
  OpenFrontPage();
  EXPECT_THAT(PageTexts(), ElementsAre(u"Start", u"BBS Menu", u"Continue Booting", u"UEFI Shell",
                                       u"Enter Setup", u"Boot Order", testing::_));
  DragOnto(u"Boot Order", u"BBS Menu");
  // Boot Order is 8 and lands in front of BBS Menu, which is 9, so 9, 6, 7, 5, 8 becomes 8, 9, 6,
  // 7, 5. The repaired list is what gets stored.
  EXPECT_THAT(ToNumbers(Variables.Data(kLayoutName, kLayoutGuid)), ElementsAre(8, 9, 6, 7, 5));
  ClickOn(u"UEFI Shell");  // there is none
  ClickOn(u"Ok");

  // A store that refuses it leaves the order on the page for this run.
  Variables.Lock(kLayoutName, kLayoutGuid);
  DragOnto(u"Enter Setup", u"Boot Order");
  EXPECT_THAT(PageTexts(), ElementsAre(u"Start", u"Enter Setup", u"Boot Order", u"BBS Menu",
                                       u"Continue Booting", u"UEFI Shell", testing::_));
  // The page now shows 5, 8, 9, 6, 7, while the locked variable still holds the order of the first
  // drag.
  EXPECT_THAT(ToNumbers(Variables.Data(kLayoutName, kLayoutGuid)), ElementsAre(8, 9, 6, 7, 5));
}

}  // namespace
