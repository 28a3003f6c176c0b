// In every language of setup, the start page's cards, the boot menu and the lists of the Boot page
// show each of their texts whole: none ends in an ellipsis, loses a line or is clipped away.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <string_view>

#include "engine/hii/strings.h"
#include "gui/text_element.h"
#include "gui/upcalls.h"
#include "platform/firmware_identity.h"
#include "platform/format.h"
#include "platform/load_option.h"
#include "platform/pool.h"
#include "platform/settings.h"
#include "platform/uefi/firmware_volume.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/pages/start_page.h"
#include "tests/support/boot_options.h"
#include "tests/support/setup_test.h"

namespace {

using testing::IsEmpty;
using namespace std::chrono_literals;

// As the reference board's network card offers them under QEMU.
constexpr std::u16string_view kBootDevices[] = {
    u"UEFI OS (Disk 1)", u"UEFI: Network IPv4 Device (Mac: 52-54-00-12-34-56)",
    u"UEFI: Network IPv6 Device (Mac: 52-54-00-12-34-56)",
    u"UEFI: HTTP IPv4 Device (Mac: 52-54-00-12-34-56)",
    u"UEFI: HTTP IPv6 Device (Mac: 52-54-00-12-34-56)"};

// A board whose name fills the identity's field.
constexpr std::string_view kLongBoardName = "ORVEX K410M-D PRO WIFI-MAX R3.0";
// The name must leave room for just the terminating zero, here 31 characters in a field of 32
// bytes. Should the field change size, the build stops rather than the test quietly losing its
// longest case.
static_assert(kLongBoardName.size() == sizeof(FIRMWARE_IDENTITY::Model) - 1);

// A firmware volume that holds nothing but the identity of that board.
EFI_STATUS ReadLongIdentity(const EFI_FIRMWARE_VOLUME2_PROTOCOL* /*self*/, const EFI_GUID* name,
                            EFI_SECTION_TYPE type, size_t instance, void** buffer, size_t* size,
                            uint32_t* authentication) {
  // The volume answers for one raw section of one file, so a search for anything else finds
  // nothing here.
  if (*name != FIRMWARE_IDENTITY::kFileGuid || type != EFI_SECTION_RAW || instance != 0) {
    return EFI_NOT_FOUND;
  }
  // Zeroed first, so that the fields not filled below and the ends of the texts are zero.
  FIRMWARE_IDENTITY identity{};
  CopyText(identity.Model, kLongBoardName);
  CopyText(identity.MajorVersion, kMajorVersion);
  CopyText(identity.MinorVersion, kMinorVersion);
  CopyText(identity.Date, kReleaseDate);
  *buffer = AllocateBootPool(sizeof(identity));
  // The outputs below are set only once there is a buffer for the caller to take over and free.
  if (!*buffer) return EFI_OUT_OF_RESOURCES;
  std::memcpy(*buffer, &identity, sizeof(identity));
  *size = sizeof(identity);
  *authentication = 0;
  return EFI_SUCCESS;
}

// The parameter is the language tag. The constructor writes language and boot options before a
// test enters setup, so its pages are made from them.
class WholeTextsTest : public SetupTest, public testing::WithParamInterface<std::string> {
 protected:
  WholeTextsTest() {
    const std::string& language = GetParam();
    // The extra byte is the terminating zero, so "en-US" is stored as 6 bytes.
    Variables.Set(u"PlatformLang", kGlobalVariableGuid,
                  AsBytes(std::span{language.c_str(), language.size() + 1}));
    Numbers order;
    for (const std::u16string_view name : kBootDevices) {
      // The size is read before the push, so the five devices get the numbers 1 to 5 and the names
      // Boot0001 to Boot0005.
      order.push_back(static_cast<uint16_t>(order.size() + 1));
      Variables.Set(Formatted(u"Boot%04x", order.back()).view(), kGlobalVariableGuid,
                    LoadOptionBytes(name, firmware::Path{}.File(u"\\loader.efi")));
    }
    Variables.Set(u"BootOrder", kGlobalVariableGuid, AsBytes(order));
  }

  // The language in the name keeps one run's pictures from replacing another's.
  void Screenshot(const std::string& what) { SaveScreenshot(what + "_" + GetParam()); }

  static std::u16string Text(Str id) { return std::u16string{FetchHiiString(id).view()}; }
};

TEST_P(WholeTextsTest, OnTheStartPageAndInItsBootMenu) {
  EnterSetup();
  ASSERT_EQ(gCurrentPage.get(), gVyPage.get());
  Screenshot("whole_texts_start");
  EXPECT_THAT(CutTexts(gVyPage->View.get()), IsEmpty());

  // The arrow to the right of the mode's name goes through the modes.
  const CView& mode = TextView(Text(Str::VyModeNormal));
  // A set, so that an arrow which did nothing would leave one name here instead of three.
  std::set<std::u16string> modes;
  for (int step = 1; step <= 3; ++step) {
    // The bounds are read anew for each click, so the point follows the name if its box changes
    // with the text.
    Click(mode.GetBounds().Right + 24, mode.GetBounds().Top + 8);
    modes.emplace(mode.GetControllerAs<CTextElement>()->GetText());
    EXPECT_THAT(CutTexts(gVyPage->View.get()), IsEmpty()) << "after " << step << " steps";
  }
  EXPECT_EQ(modes.size(), 3U);
  ClickOn(Text(Str::VySwitchAll));
  EXPECT_THAT(CutTexts(gVyPage->View.get()), IsEmpty()) << "with the boot list expanded";

  // The key must lead to another page; were the start page still current, the check below would
  // look at the wrong view.
  Press(SCAN_F8);
  ASSERT_NE(gCurrentPage.get(), gVyPage.get());
  Screenshot("whole_texts_boot_menu");
  EXPECT_THAT(CutTexts(gCurrentPage->View.get()), IsEmpty());
}

// The clock's box holds each day's name, of the longest weekday too.
TEST_P(WholeTextsTest, OnTheClockOnEveryDayOfTheWeek) {
  EnterSetup();
  ASSERT_EQ(gCurrentPage.get(), gVyPage.get());
  std::set<std::u16string> days;
  // The 10th of March 2024 was a Sunday, so these seven dates run from Sunday to Saturday.
  for (uint8_t day = 10; day <= 16; ++day) {
    Calendar.Set({2024, 3, day, 10, 30, 0});
    // The clock needs time to take up the new date before its texts are read.
    Wait(2s);
    EXPECT_THAT(CutTexts(gVyPage->View.get()), IsEmpty()) << "on March " << int{day};
    for (const std::u16string& text : Texts(gVyPage->View.get())) days.insert(text);
    if (day == 11) Screenshot("whole_texts_monday");
  }
  // Without this check the loop above would also pass if the clock never changed its day.
  for (const std::u16string_view name :
       {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"}) {
    EXPECT_TRUE(days.contains(std::u16string{TranslateWord(name).view()})) << Narrow(name).view();
  }
}

// The firmware's version shows whole, and the board's name gives way to it.
TEST_P(WholeTextsTest, TheVersionBesideTheLongestBoardName) {
  static constexpr EFI_FIRMWARE_VOLUME2_PROTOCOL kVolume{.ReadSection = ReadLongIdentity};
  // Installed before setup is entered, so that the long name is there when the start page is made.
  Handles.Install(&kVolume);
  EnterSetup();
  Screenshot("whole_texts_long_board");
  EXPECT_THAT(CutTexts(gVyPage->View.get()), IsEmpty());
  // Only the start of the name is looked for, since its end may have been cut to make room.
  const CView* line = FindText(u"ORVEX K410M");
  ASSERT_NE(line, nullptr);
  const std::u16string_view text = line->GetControllerAs<CTextElement>()->GetText();
  const WideString version = Widen(std::string{kMajorVersion} + kMinorVersion);
  // Major and minor version stand joined at the end of the line, so a cut there would fail even if
  // no ellipsis showed.
  EXPECT_TRUE(text.ends_with(version.view())) << Narrow(text).view();
}

TEST_P(WholeTextsTest, InTheBootMenuBeforeSetup) {
  BootPressing(SCAN_F8);
  ASSERT_TRUE(Shows(Text(Str::EnterSetup)));
  Screenshot("whole_texts_post_menu");
  EXPECT_THAT(CutTexts(), IsEmpty());
}

TEST_P(WholeTextsTest, InTheListOfABootOptionOfTheBootPage) {
  EnterAdvancedMode();
  const SETUP_CONTROL& priority = Control(u"Boot Option #%d");
  // The prompt is a template in the language under test; formatting it with 1 or 2 gives the row
  // of that place.
  const WideString prompt = FetchHiiString(priority.HiiHandle, priority.Prompt);
  const std::u16string first{Formatted(prompt.view(), 1).view()};
  // The count bounds the search: if no tab shows the row, the test goes on and fails instead of
  // pressing forever.
  for (int tab = 0; tab < 8 && !PageShows(first); ++tab) Press(SCAN_RIGHT);
  FocusOn(std::u16string{Formatted(prompt.view(), 2).view()});
  Press(kEnterKey);
  Screenshot("whole_texts_boot_option");

  // The box's own value may end in an ellipsis; the list below it holds the options.
  const CView* list = nullptr;
  // The open list is told from the other parts of the focused row by holding more than one text.
  for (const CView& child : FocusedView()->Children()) {
    if (Texts(&child).size() > 1) list = &child;
  }
  ASSERT_NE(list, nullptr);
  // The list has one entry more than there are devices, 6 for the 5 above.
  EXPECT_EQ(Texts(list).size(), std::size(kBootDevices) + 1);
  EXPECT_THAT(CutTexts(list), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeTextsTest,
                         testing::Values("en-US", "de-DE", "es-ES", "fr-FR", "ja-JP", "ko-KR",
                                         "ru-RU", "zh-CN", "zh-TW"),
                         [](const auto& info) {
                           // GoogleTest takes no hyphen in a test's name, so "en-US" becomes
                           // "enUS".
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
