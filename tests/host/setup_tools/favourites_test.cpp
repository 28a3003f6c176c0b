// Choosing favourites on the tree map, and using them on their tab.
#include "setupapp/pages/favourites.h"

#include "engine/hii/strings.h"
#include "engine/questions/storage.h"
#include "setupapp/display.h"
#include "setupapp/forms/board_forms.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/change_log.h"
#include "tests/support/setup_test.h"

namespace {

using firmware::Bytes;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Follows the list of favourite questions between the tree map, where it is chosen, the favourites
// tab, where it is used, and the variable Pinny, where it is kept at six bytes an entry.
// Favourites reads the list in memory, so a test calls SaveFavourites and then LoadFavourites to
// see what the store really gives back. Leaving with F10 saves the list as well.
constexpr std::u16string_view kFirstBox = u"SATA6G_2 Hot Plug";
constexpr std::u16string_view kSecondBox = u"SATA6G_3 Hot Plug";

class FavouritesTest : public SetupTest {
 protected:
  // Gives the prompts in list order. They are copied into strings of their own, as the fetched
  // string lives no longer than the statement that reads it.
  static std::vector<std::u16string> Favourites() {
    std::vector<std::u16string> prompts;
    for (const SETUP_CONTROL* question : FindFavouriteQuestions()) {
      prompts.emplace_back(FetchHiiString(question->HiiHandle, question->Prompt).view());
    }
    return prompts;
  }

  // A branch's own node holds the texts of its items too.
  void FocusOnItem(std::u16string_view prompt, const firmware::Key& key = SCAN_DOWN) {
    // The limit of 100 moves ends the walk when the prompt is not in the tree, and the check below
    // then reports the text that was reached.
    for (int move = 0; move < 100 && FocusedTexts().front() != prompt; ++move) Press(key);
    ASSERT_EQ(FocusedTexts().front(), prompt);
  }

  void AddFromTree(std::u16string_view prompt) {
    FocusOnItem(prompt);
    Press(kEnterKey);
  }

  void SaveAndExit() {
    Press(SCAN_F10);
    ClickOn(u"Ok");
    ASSERT_EQ(Ended(), Ending::Reset);
  }
};

TEST_F(FavouritesTest, NeighboursFromFormsInACycleAreStoredAndEditTheirOwnQuestions) {
  EnterAdvancedMode();
  // Turning this question into a link back to the Advanced form closes a cycle: the form leads to
  // itself again through its own subpages. Expanding the whole tree must still come to an end.
  SETUP_CONTROL& linkBack = Control(u"Drive Self-Test");
  linkBack.Type = CONTROL_TYPE::PageLink;
  linkBack.DestinationPage = FindFormById(BoardForm::Advanced)->PageId;

  Press(SCAN_F3);
  SaveScreenshot("tree_map");
  ClickOn(u"Delete All");
  ClickOn(u"Advanced");
  ClickOn(u"expand all");
  AddFromTree(kFirstBox);
  AddFromTree(kSecondBox);
  // The focus is still on the second box, so this is a second Enter on an item already chosen. It
  // must neither add a duplicate nor take the item out, which the 12 bytes below, two entries of
  // six, confirm.
  Press(kEnterKey);
  MoveTo(TextView(u"SATA Mode"));
  SaveScreenshot("tree_map_expanded");
  Press(SCAN_ESC);
  SaveFavourites();
  EXPECT_EQ(Variables.Data(u"Pinny", kSetupToolsGuid).size(), 12U);

  LoadFavourites();
  EXPECT_THAT(Favourites(), ElementsAre(kFirstBox, kSecondBox));
  ClickOn(u"Pinnery");
  Choose(kSecondBox);
  SaveScreenshot("favourites");
  // The two boxes are neighbours with nearly the same prompt, so both values are read to show that
  // the change went to the right one.
  EXPECT_EQ(GetControlNumber(Control(kFirstBox)), 0U);
  EXPECT_EQ(GetControlNumber(Control(kSecondBox)), 1U);
}

TEST_F(FavouritesTest, DeletedDefaultsStayAwayUntilRecovered) {
  EnterAdvancedMode();
  const std::vector<std::u16string> defaults = Favourites();
  EXPECT_THAT(defaults, Contains(u"SATA Mode"));
  SaveFavourites();
  Press(SCAN_F3);
  ClickOn(u"Delete All");
  EXPECT_FALSE(PageShows(u"SATA Mode"));
  SaveFavourites();
  // An emptied list leaves no data in Pinny, just like a board that never stored a list. Loading
  // must still tell the two apart and not bring the defaults back.
  EXPECT_THAT(Variables.Data(u"Pinny", kSetupToolsGuid), IsEmpty());
  LoadFavourites();
  EXPECT_THAT(Favourites(), IsEmpty());

  ClickOn(u"Recover Default");
  EXPECT_TRUE(PageShows(u"SATA Mode"));
  EXPECT_EQ(Favourites(), defaults);
  EXPECT_EQ(Variables.Value<uint8_t>(u"CheckFavDelAll", kSetupToolsGuid), 0);
}

TEST_F(FavouritesTest, DeleteRemovesOneAndF4GoesToItsQuestion) {
  EnterAdvancedMode();
  std::vector<std::u16string> expected = Favourites();
  Press(SCAN_F3);
  FocusOn(expected[0], kTabKey);
  Press(SCAN_DOWN);
  Press(SCAN_DELETE);
  // Down moved the focus from entry 0 to entry 1, so that is the one deleted. The focus then lands
  // on the entry that moved up into its place, the new expected[1].
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(Favourites(), expected);
  EXPECT_THAT(FocusedTexts(), ElementsAre(expected[1]));

  FocusOn(u"SATA Mode");
  Press(SCAN_F4);
  EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));
  EXPECT_TRUE(PageShows(u"SATA Controller"));
  EXPECT_THAT(FocusedTexts(), Contains(u"SATA Mode"));
  SaveAndExit();
  EXPECT_EQ(Variables.Data(u"Pinny", kSetupToolsGuid).size(), 6 * expected.size());
}

TEST_F(FavouritesTest, EntryOfAMissingFormIsKeptButNotShown) {
  // One whole entry whose form is not on this board. The extra byte added below makes seven, which
  // is no multiple of six: saving must drop the odd byte yet keep the entry.
  const Bytes entry{1, 0, 2, 0, 0x34, 0x12};
  Bytes stored = entry;
  stored.push_back(0xFF);
  Variables.Set(u"Pinny", kSetupToolsGuid, stored);
  EnterAdvancedMode();
  EXPECT_THAT(Favourites(), IsEmpty());
  SaveAndExit();
  EXPECT_EQ(Variables.Data(u"Pinny", kSetupToolsGuid), entry);
}

TEST_F(FavouritesTest, TheHelpLineTellsOfTheFocusedItem) {
  EnterAdvancedMode();
  Press(SCAN_F3);
  ClickOn(u"Advanced");
  ClickOn(u"expand all");
  const struct {
    std::u16string_view Item;
    uint16_t Key;
    std::u16string_view Help;
  } kWalk[] = {
      {u"SATA Configuration", SCAN_DOWN, u"The SATA controller and its ports."},
      {u"SATA Controller", SCAN_DOWN, u"Turns all SATA ports on or off."},
      {u"Drive Self-Test", SCAN_DOWN, u"Asks each drive for its health at start-up."},
      {u"SATA Mode", SCAN_UP,
       u"An installed operating system may not start after this is changed."},
  };
  // The steps share one focus, so their order matters: three go down the tree, and the last goes
  // back up from Drive Self-Test to SATA Mode.
  for (const auto& step : kWalk) {
    FocusOnItem(step.Item, step.Key);
    EXPECT_TRUE(PageShows(step.Help)) << testing::PrintToString(step.Item);
  }
  EXPECT_FALSE(PageShows(u"Asks each drive"));
  SaveScreenshot("tree_map_help");
}

// A nearly full store may refuse even a write that changes nothing, so only a list that differs
// from what the store gives is written: a board that never stored one has its defaults without it.
TEST_F(FavouritesTest, OnlyAListThatDiffersFromTheStoredOneIsWritten) {
  EnterAdvancedMode();
  std::vector<std::u16string> writes;
  Variables.OnWrite = [&](std::u16string_view name, ByteSpan) { writes.emplace_back(name); };
  SaveFavourites();
  EXPECT_THAT(writes, Not(Contains(u"Pinny")));

  const std::vector<std::u16string> defaults = Favourites();
  Press(SCAN_F3);
  FocusOn(defaults[0], kTabKey);
  Press(SCAN_DELETE);
  Press(SCAN_ESC);
  SaveFavourites();
  EXPECT_EQ(Variables.Data(u"Pinny", kSetupToolsGuid).size(), 6 * (defaults.size() - 1));
  // The shorter list is in the store by now, so the save on the way out has nothing new to write
  // for it.
  writes.clear();
  SaveAndExit();
  EXPECT_THAT(writes, Not(Contains(u"Pinny")));
}

}  // namespace
