/*
 * Drives the POST popup menu and the boot menu with keys queued in advance, as neither call
 * returns before its menu closes. The first fixture builds a list of items, runs the menu on it
 * and reads the chosen index. The second opens the list of boot devices, runs the board's hooks
 * for showing the menu and booting the choice, and reads which loaders started.
 */
#include "engine/hii/strings.h"
#include "engine/hooks.h"
#include "engine/state.h"
#include "post/boot/boot_now.h"
#include "post/boot/devices.h"
#include "post/services/post_menu.h"
#include "tests/host/boot/boot_test.h"

namespace {

class PostMenuTest : public BootTest {
 protected:
  void SetUp() override { Start(); }

  // The reference is valid only until the next Add, which may move the items to new memory.
  POST_MENU_ITEM& Add(std::u16string_view text, MenuItemState state = {}, char16_t hotKey = 0) {
    return Items.emplace_back(AddStringAllLanguages(gModuleHiiHandle, text), POST_KEY{0, hotKey, 0},
                              nullptr, nullptr, state);
  }

  EFI_STATUS Show(uint16_t initial) {
    // Selection goes in as the item to start on and comes out as the item chosen.
    Selection = initial;
    return RunPostMenu(nullptr, 0, 0, Items.data(), Items.size(), &Selection);
  }

  std::vector<POST_MENU_ITEM> Items;
  uint16_t Selection = 0;
};

TEST_F(PostMenuTest, IndicesAreTheCallersThoughHiddenItemsMoveToTheEnd) {
  Add(u"Secret", MenuItemState::HotKeyOnly, u's');
  // The only item is reachable by its key alone, so there is nothing to show and the menu refuses
  // to open.
  EXPECT_EQ(Show(0), EFI_UNSUPPORTED);
  Add(u"First");
  Add(u"Gray", MenuItemState::Grayed);
  Add(u"Last", MenuItemState::Normal, u'l');

  struct Case {
    uint16_t Initial;
    char16_t Key;
    uint16_t Chosen;
  };
  // The items are 0 Secret, 1 First, 2 Gray and 3 Last. Starting on a grayed, hidden or
  // nonexistent item (2, 0, 9) falls to the first usable one, 1. The keys l and s choose 3 and 0
  // directly, and s works although its item is not shown.
  for (const Case test : {Case{3, u'\r', 3},
                          {2, u'\r', 1},
                          {0, u'\r', 1},
                          {9, u'\r', 1},
                          {1, u'l', 3},
                          {1, u's', 0}}) {
    Keyboard.Type(test.Key);
    EXPECT_EQ(Show(test.Initial), EFI_SUCCESS);
    EXPECT_EQ(Selection, test.Chosen);
  }
  EXPECT_EQ(Console.Transcript.find(u"Secret"), std::u16string::npos);
  EXPECT_FALSE(Console.Shows(u"First"));
}

TEST_F(PostMenuTest, TheKeyOfAHiddenItemReplacesEsc) {
  Add(u"Item");
  Keyboard.Type(SCAN_ESC);
  EXPECT_EQ(Show(0), EFI_ABORTED);
  Add(u"Quit", MenuItemState::Hidden, u'q');
  // Esc must now do nothing and leave the menu waiting for q. If Esc still closed it, q would be
  // left over and Done would fail.
  Keyboard.Type(SCAN_ESC).Type(u'q');
  EXPECT_EQ(Show(0), EFI_ABORTED);
  EXPECT_TRUE(Keyboard.Done());
}

TEST_F(PostMenuTest, ACallbackKeepsTheMenuOpenAndMayChangeIt) {
  Add(u"Early");
  // Grays the item just chosen and reveals the next, so the running menu has to read the states
  // again and move its cursor.
  Add(u"Switch").Callback = [](void* context, void* /*list*/, uint16_t* index) {
    auto& items = *static_cast<std::vector<POST_MENU_ITEM>*>(context);
    items[*index].State = MenuItemState::Grayed;
    items[2].State = MenuItemState::Normal;
  };
  // Points to the vector rather than to an item, so it stays valid when the next Add moves the
  // items.
  Items.back().Context = &Items;
  Add(u"Revealed", MenuItemState::HotKeyOnly);
  Keyboard.Type(u'\r');
  Answer(u"Revealed");
  EXPECT_EQ(Show(1), EFI_SUCCESS);
  EXPECT_EQ(Selection, 2);
}

class BootMenuTest : public BootTest {
 protected:
  void Open() {
    Start();
    Reload();
    gPostState = PostState::BootMenuRequested;
    ASSERT_EQ(InitBootNowList(), EFI_SUCCESS);
  }

  // Which loaders a visit to the board's menu tries.
  Numbers Visit() {
    // Each visit reports only its own boots.
    Booted.clear();
    RunHook(HOOK_BOOT_POPUP_MENU);
    RunHook(HOOK_BOOT_POPUP_SELECTED);
    return Booted;
  }
};

TEST_F(BootMenuTest, TheChosenDeviceBootsFirstThenTheEnabledOnesInOrder) {
  // Attributes of 0 leave the option inactive: the menu neither shows nor tries it.
  AddOption(0, EFI_SUCCESS, 0);
  for (const uint16_t number : {1, 2, 3}) AddOption(number);
  SetBootOrder({3, 1, 2, 0});
  Open();

  // The list runs 3, 1, 2, so one step down is option 1. It fails, and then 3 and 2 follow without
  // 1 being tried twice.
  Keyboard.Type(SCAN_DOWN).Type(u'\r');
  Answer(u"Option 1 could not be booted");  // The others are tried in turn, without a word.
  EXPECT_THAT(Visit(), ElementsAre(1, 3, 2));
  // Moving the cursor is no choice: after Esc the saved order applies from its start.
  Keyboard.Type(SCAN_DOWN).Type(SCAN_ESC);
  EXPECT_THAT(Visit(), ElementsAre(3, 1, 2));
  // Esc boots as a plain power-on does, which starts with what BootNext asks for and uses it up.
  SetGlobal(kBootNextName, BytesOf(uint16_t{2}));
  Keyboard.Type(SCAN_ESC);
  EXPECT_THAT(Visit(), ElementsAre(2, 3, 1, 2));
  EXPECT_THAT(Global(kBootNextName), IsEmpty());
  // A device chosen in its place uses it up as well.
  SetGlobal(kBootNextName, BytesOf(uint16_t{2}));
  Keyboard.Type(SCAN_DOWN).Type(u'\r');
  Answer(u"Option 1 could not be booted");
  EXPECT_THAT(Visit(), ElementsAre(1, 3, 2));
  EXPECT_THAT(Global(kBootNextName), IsEmpty());
  // One step up from the first row wraps to the last, which enters setup.
  Keyboard.Type(SCAN_UP);
  Answer(u"Enter Setup");
  EXPECT_THAT(Visit(), IsEmpty());
  EXPECT_TRUE(gEnterSetup);
  EXPECT_EQ(Console.Transcript.find(u"Option 0"), std::u16string::npos);
}

TEST_F(BootMenuTest, TheListCompletesTheBootOrderOnceForAllItsDevices) {
  constexpr uint16_t kOptions = 60;
  Numbers order;
  for (uint16_t number = 0; number < kOptions; ++number) {
    AddOption(number);
    // Inserting at the front makes the stored order descend: 59, 58, 56 and so on. The multiples
    // of 3 are appended in ascending order below, where the list should add them.
    if (number % 3 != 0) order.insert(order.begin(), number);  // the others are not named
  }
  SetBootOrder(order);
  Open();
  for (uint16_t number = 0; number < kOptions; number += 3) order.push_back(number);

  Vector<WideString> names;
  const size_t allocations = Pool.Failures.Count();
  ASSERT_EQ(ListBootDeviceNames(names), EFI_SUCCESS);
  // A name each, and a few for the order and the list: not a completed order for every device.
  EXPECT_LT(Pool.Failures.Count() - allocations, size_t{kOptions} + 20);
  ASSERT_EQ(names.size(), order.size());
  for (size_t index = 0; index < order.size(); ++index) {
    EXPECT_EQ(names[index].view(), FindBootOption(order[index])->Description.view()) << index;
  }
}

TEST_F(BootMenuTest, ListingTheDevicesInSetupKeepsTheUsersEdits) {
  AddOption(0);
  Open();
  gPostState = PostState::InSetup;
  // An edit that is not saved yet. Filling the list in setup must not load the options afresh,
  // which would put the stored value back over it.
  Choose(kTimeoutVariable, 0, 7);
  EXPECT_EQ(InitBootNowList(), EFI_SUCCESS);
  EXPECT_THAT(ToNumbers(CachedVariable(kTimeoutVariable)), ElementsAre(7));
}

TEST_F(BootMenuTest, ThePlainMenuScrollsAndOpensWhereItWasLeft) {
  for (uint16_t i = 0; i < 12; ++i) {
    // Names of 28 and 29 letters in turn, around the width of a row: the 28 A's fit, while the 29
    // B's are cut to 25 and three dots, again 28.
    SetOption(i, LoadOptionBytes(std::u16string(28 + i % 2, u'A' + i), Path{}));
  }
  Open();
  const auto marks = [&] { return std::pair{Console.Shows(u"▲"), Console.Shows(u"▼")}; };
  Keyboard.Then([&] {
    EXPECT_EQ(marks(), std::pair(false, true));
    EXPECT_TRUE(Console.Shows(std::u16string(28, u'A')));
    EXPECT_TRUE(Console.Shows(u" " + std::u16string(25, u'B') + u"..."));
  });
  for (int i = 0; i < 8; ++i) Keyboard.Type(SCAN_DOWN);
  Keyboard.Then([&] { EXPECT_EQ(marks(), std::pair(true, true)); }).Type(u'\r');
  ShowBbsPopupMenu();
  EXPECT_EQ(gBootNowSelection, 8);

  // The menu opens again on index 8, whose name is made of the letter I, and that row has the
  // highlight.
  Keyboard.Then([&] {
    const auto cursor = Console.Find(u"III");
    ASSERT_TRUE(cursor) << Console.Text();
    EXPECT_EQ(Console.At(cursor->Column, cursor->Row).Attribute, EFI_WHITE);
  });
  // Five steps down from 8 would reach 13, but the cursor stops at the last device, 11, and does
  // not wrap.
  for (int i = 0; i < 5; ++i) Keyboard.Type(SCAN_DOWN);
  Keyboard.Type(u'\r');
  ShowBbsPopupMenu();
  EXPECT_EQ(gBootNowSelection, 11);
}

}  // namespace
