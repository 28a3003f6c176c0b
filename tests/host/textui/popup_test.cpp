/*
 * Drives the list and edit popups directly, without an application around them, and checks the
 * version strings put into the setup texts. Send passes keys to a popup's OnInput, then paints and
 * flushes, so the tests can compare Console with the expected picture. How a popup ended is read
 * from Outcome, which a test binds before the keys that matter. Popups go on taking keys after
 * reporting an outcome, and several tests rely on that to check one result after another.
 */
#include "engine/hii/strings.h"
#include "engine/questions/storage.h"
#include "engine/upcalls.h"
#include "platform/protocols/platform_info.h"
#include "resources/strings.h"
#include "tests/support/driver_test.h"
#include "textui/dialogs/edit_popup.h"
#include "textui/dialogs/popup_list.h"
#include "textui/version_strings.h"

namespace {

using firmware::Key;

class PopupTest : public DriverTest {
 protected:
  // Hands keys straight to a popup, and shows the result.
  static void Send(TM_POPUP& popup, std::initializer_list<Key> keys) {
    // Every key is handled before the single paint, so states in between never reach the console.
    // An empty list of keys just shows the popup.
    for (const Key& key : keys) {
      auto event = TM_INPUT_EVENT::OfKey(
          {.ScanCode = key.Data.Key.ScanCode, .UnicodeChar = key.Data.Key.UnicodeChar});
      popup.OnInput(event);
    }
    popup.Paint();
    FlushScreenBuffer();
  }

  static POST_MENU_ITEM Item(std::u16string_view text, MenuItemState state = MenuItemState::Normal,
                             char16_t hotKey = 0) {
    // Each call adds a new string and refers to it by its id. An item written as {} has no string
    // and comes out as a separator line.
    return {.StringId = AddStringAllLanguages(gModuleHiiHandle, text),
            .HotKey = {.UnicodeChar = hotKey},
            .State = state};
  }

  // Nothing here clears it between two calls of Send, so a check sees whatever was reported last.
  DialogOutcome Outcome;
};

TEST_F(PopupTest, MenuSkipsWhatCannotBeSelectedAndKnowsHotKeys) {
  const POST_MENU_ITEM items[] = {Item(u"First"),
                                  Item(u"Grey", MenuItemState::Grayed, u'g'),
                                  {},
                                  Item(u"Last", MenuItemState::Normal, u'l'),
                                  Item(u"Secret", MenuItemState::HotKeyOnly, u's'),
                                  Item(u"Gone", MenuItemState::Hidden, u'h')};
  auto list = FitLayoutAndMake<TM_POPUP_LIST>();
  ASSERT_EQ(list.InitFromMenu({.TitleStringId = Item(u"Menu").StringId,
                               .LegendStringId = Item(u"One\r\nTwo").StringId,
                               .Items = items}),
            EFI_SUCCESS);
  list.BindCallback(&Outcome);

  // From First at 0 the selection passes the grayed item at 1 and the separator at 2, and stops at
  // 3.
  Send(list, {SCAN_DOWN});
  EXPECT_EQ(list.Selected, 3);
  const std::u16string_view expected[] = {
      u"┌─────────────┐", u"│     Menu    │", u"├─────────────┤", u"│ First       │",
      u"│ Grey        │", u"├─────────────┤", u"│ Last        │", u"├─────────────┤",
      u"│     One     │", u"│     Two     │", u"└─────────────┘"};
  for (size_t row = 0; row < std::size(expected); ++row) {
    // The box is 11 rows of 15 cells with its corner at row 7, column 32. Secret and Gone must
    // take up no row.
    EXPECT_EQ(Console.Row(7 + row).substr(32), expected[row]) << Console.Text();
  }

  // Down from 3 finds nothing selectable at 4 or 5 and wraps round to 0. The hot keys of a grayed
  // and a hidden item do nothing.
  Send(list, {SCAN_DOWN, u'g', u'h'});
  EXPECT_FALSE(Outcome.Ended);
  Send(list, {u's'});
  // Secret can be chosen by its key, but it has no row to select, so the selection stays on First.
  // The key of Last both chooses it and moves the selection.
  EXPECT_EQ(Outcome.Index, 4);
  EXPECT_EQ(list.Selected, 0);
  Send(list, {u'l'});
  EXPECT_EQ(Outcome.Index, 3);
  EXPECT_EQ(list.Selected, 3);
}

TEST_F(PopupTest, MenuWithNothingToSelectOnlyCancels) {
  const POST_MENU_ITEM items[] = {Item(u"Grey", MenuItemState::Grayed), {}};
  auto list = FitLayoutAndMake<TM_POPUP_LIST>();
  ASSERT_EQ(list.InitFromMenu({.Items = items}), EFI_SUCCESS);
  list.BindCallback(&Outcome);
  // Moving must come to an end though no item can be selected, and Enter has nothing to report.
  Send(list, {SCAN_DOWN, SCAN_UP, u'\r'});
  EXPECT_FALSE(Outcome.Ended);
  Send(list, {SCAN_ESC});
  EXPECT_TRUE(Outcome.Cancelled);
}

TEST_F(PopupTest, LongListScrollsWithItsSelection) {
  std::vector<POST_MENU_ITEM> items;
  for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
    items.push_back(Item(u"Item " + std::u16string{letter}));
  auto list = FitLayoutAndMake<TM_POPUP_LIST>();
  ASSERT_EQ(list.InitFromMenu({.Items = items}), EFI_SUCCESS);
  Send(list, {});
  // Of the 26 items 13 fit, A to M. The arrows stand on the first and last rows and the block
  // between them marks the position.
  EXPECT_TRUE(Console.Shows(u"Item A ▲") && Console.Shows(u"Item B █") &&
              Console.Shows(u"Item M ▼"));
  // Up from the first item wraps to Z and scrolls the window to N to Z, with the block now just
  // above the lower arrow.
  Send(list, {SCAN_UP});
  EXPECT_TRUE(Console.Shows(u"Item N ▲") && Console.Shows(u"Item Y █") &&
              Console.Shows(u"Item Z ▼"))
      << Console.Text();
}

TEST_F(PopupTest, ListOfAQuestionShowsItsOptionsAndLeavesNoTrace) {
  OpenSetup();
  const std::string before = Console.Text();
  {
    auto list = FitLayoutAndMake<TM_POPUP_LIST>();
    // A control without a question is refused, and the same list can still be set up afterwards.
    EXPECT_EQ(list.Init(SETUP_CONTROL{}), EFI_UNSUPPORTED);
    ASSERT_EQ(list.Init(Control(u"Boot Logo Display")), EFI_SUCCESS);
    list.BindCallback(&Outcome);
    Send(list, {SCAN_PAGE_DOWN, SCAN_PAGE_DOWN, u'\r'});
    EXPECT_TRUE(Console.Shows(u" Boot Logo Display ") && Console.Shows(u"Full Screen"));
    EXPECT_EQ(Outcome.Index, 2);
  }
  // The list was destroyed with the block above. The test flushes nothing itself, so the popup's
  // end must put the old screen back on the console.
  EXPECT_EQ(Console.Text(), before);
}

TEST_F(PopupTest, EditPopupMasksLimitsAndTakesBack) {
  auto popup = FitLayoutAndMake<TM_EDIT_POPUP>();
  ASSERT_EQ(popup.InitWithTitle(WideString::Copy(u"PIN"), 4), EFI_SUCCESS);
  popup.SetMasked(true);
  popup.SetText(u"12");
  popup.BindCallback(&Outcome);

  // Backspace leaves "1", é and F1 add nothing, and x, y and z bring the text to its limit of
  // four, so the exclamation mark is dropped.
  Send(popup, {u'\b', u'é', SCAN_F1, u'x', u'y', u'z', u'!'});
  EXPECT_EQ(popup.Text(), u"1xyz");
  EXPECT_TRUE(Console.Shows(u"│****  │")) << Console.Text();

  TM_INPUT_EVENT clickOutside;
  clickOutside.Kind = InputKind::Pointer;
  clickOutside.Pointer.Kind = PointerEventKind::Click;
  popup.OnInput(clickOutside);
  EXPECT_TRUE(Outcome.Cancelled);
  // Cancelling goes back to the text given to SetText, not to the one typed since.
  EXPECT_EQ(popup.Text(), u"12");

  // Enter makes "123" the accepted text, so the Esc after it returns to that and no longer to
  // "12".
  Send(popup, {u'3', u'\r', SCAN_ESC});
  EXPECT_EQ(popup.Text(), u"123");
}

TEST_F(PopupTest, EditPopupShowsAllOfALongText) {
  auto popup = FitLayoutAndMake<TM_EDIT_POPUP>();
  ASSERT_EQ(popup.InitWithTitle(WideString::Copy(u"Path"), 139), EFI_SUCCESS);
  // 136 and 3 characters exactly reach the limit of 139. The letters before fill whole lines, so
  // "end" must start a line of its own.
  popup.SetText(std::u16string(136, u'a') + u"end");
  Send(popup, {});
  EXPECT_TRUE(Console.Shows(u"│end ")) << Console.Text();
}

TEST_F(PopupTest, VersionComesFromTheBoardInEveryLanguage) {
  UpdateVersionAndTitleStrings();
  // A second update must leave the version in place and no percent sign in the title.
  UpdateVersionAndTitleStrings();
  for (const char* language : {"en-US", "zh-TW"}) {
    const WideString version = FetchHiiString(Str::DefaultPageSubtitle, language);
    EXPECT_NE(version.view().find(u"1.00.0001"), std::u16string_view::npos);
    EXPECT_EQ(FetchHiiString(Str::DefaultPageTitle, language).view().find(u'%'),
              std::u16string_view::npos);
  }
}

// The version string is filled in once, so each text needs a driver of its own.
class ShortVersionTest : public PopupTest, public testing::WithParamInterface<std::string_view> {};

TEST_P(ShortVersionTest, GivesTheBuiltInOne) {
  // Static because the protocol's function captures nothing. It is filled anew for each parameter
  // before the update asks for it.
  static std::vector<uint8_t> version;
  static const PLATFORM_INFO_PROTOCOL platform = {
      {}, [](PlatformInfoItem, const uint8_t** data, size_t* size) {
        *data = version.data();
        *size = version.size();
        return EFI_SUCCESS;
      }};
  // Exactly as long as the text, so that a read past its end is seen.
  version.assign(GetParam().begin(), GetParam().end());
  // The driver's own provider has to go first, so that the update finds this one.
  Handles.RemoveProtocol(PLATFORM_INFO_PROTOCOL::kGuid);
  Handles.Install(&platform);
  UpdateVersionString();
  EXPECT_NE(FetchHiiString(Str::DefaultPageSubtitle, "en-US").view().find(u"2.17.1246"),
            std::u16string_view::npos);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShortVersionTest,
                         testing::Values("", "1", "1.00", "1.00.0001", "1.00.0001.20"));

}  // namespace
