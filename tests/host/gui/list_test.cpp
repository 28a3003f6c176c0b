// The vertical list, its viewport, and the tree inside it.
#include "gui/controls/tree_node_container.h"
#include "gui/controls/vertical_list_container.h"
#include "platform/format.h"
#include "tests/host/gui/control_test.h"

namespace {

using namespace std::chrono_literals;

// The tests drive a scrolling list, and trees inside it, with keys, wheel, pointer and
// notifications, then check the focus and how far the content has moved. The list is a window of
// this height at (100, 100), and its content is a taller view whose y runs from 0 down to
// EndPosition, which is negative. ListTest fills it with form rows and remembers the enabled ones
// in order; TreeTest adds nodes that unfold in place. Layout and scrolling may lag behind input,
// so some tests settle before they read positions.
constexpr int32_t kWindow = 456;

class ListTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    List = AddControl<CVerticalListContainer>(
        Page(), gfx::IntRect::FromSize(100, 100, 400, kWindow), {{Property::Spacing, 3}});
    Content = HostOf(List);
  }

  // Every seventh row is hidden and every fifth grey, among them the first and the last.
  void AddRows(int count) {
    for (int i = 0; i < count; ++i) {
      const bool grey = i % 5 == 0 || i == count - 1;
      // Hidden is tested first, so row 10, which matches both patterns, is hidden and not grey.
      const auto state = i % 7 == 3 ? WidgetState::Hidden
                         : grey     ? WidgetState::Disabled
                                    : WidgetState::Normal;
      CButton* button = AddFormRow(Content, Formatted(u"Row %d", i), state);
      if (state == WidgetState::Normal) Enabled.push_back(button->GetView());
    }
  }

  void AddLongList() {
    // Lives until the function returns, so the focus is set while the batch is still open.
    const CLayoutBatch batch;
    AddRows(250);
    BroadcastFocusFirst();
  }

  // The content's y when its last pixel meets the bottom of the window: content 1000 high gives
  // 456 - 1000 = -544.
  int32_t EndPosition() const { return kWindow - Content->GetHeight(); }

  bool FocusedRowIsInSight() const {
    // Besides the row being in sight, the content may not be scrolled past either end, which would
    // show a gap.
    return InSight(*FocusedView()->GetControlledAncestor()) && Content->GetY() <= 0 &&
           Content->GetY() >= EndPosition();
  }

  CVerticalListContainer* List = nullptr;
  CView* Content = nullptr;
  std::vector<CView*> Enabled;
};

TEST_F(ListTest, ArrowsAndTheWheelVisitEveryEnabledRowInSight) {
  AddLongList();
  // The focus starts on the first enabled row, so the first press has to reach index 1.
  for (size_t i = 1; i < Enabled.size(); ++i) {
    Keyboard.Press(SCAN_DOWN);
    Pass();
    ASSERT_EQ(FocusedView(), Enabled[i]);
    if (i % 9 != 0) continue;  // in between, keys repeat faster than the list scrolls
    Settle();
    ASSERT_TRUE(FocusedRowIsInSight()) << i;
  }
  Press(SCAN_DOWN, 2);
  EXPECT_EQ(FocusedView(), Enabled.back());
  // Row 249 is grey and 248 hidden, so the focus stops at 247. The list still scrolls to its very
  // end, or the grey row could not be seen.
  EXPECT_EQ(Content->GetY(), EndPosition());

  Wheel(-30);
  // A wheel step moves the focus by one enabled row: 30 back from index size - 1 is size - 31.
  EXPECT_EQ(FocusedView(), Enabled[Enabled.size() - 31]);
  EXPECT_TRUE(FocusedRowIsInSight());
  EXPECT_TRUE(EqualsFullRedraw());
}

TEST_F(ListTest, PageKeysHomeAndEndStopAtTheEnds) {
  AddLongList();
  for (const auto& [key, end] : {std::pair{SCAN_PAGE_DOWN, EndPosition()}, {SCAN_PAGE_UP, 0}}) {
    int pages = 0;
    // The limit on pages ends the loop even if the list stops short of its end.
    for (; Content->GetY() != end && pages < 30; ++pages) {
      const int32_t before = Content->GetY();
      Press(key);
      ASSERT_TRUE(FocusedRowIsInSight());
      ASSERT_LE(std::abs(Content->GetY() - before), kWindow);
    }
    EXPECT_LT(pages, 18);
    // One more press at the end must leave the content where it is.
    Press(key);
    EXPECT_EQ(Content->GetY(), end);
  }

  Press(SCAN_END);
  EXPECT_EQ(FocusedView(), Enabled.back());
  EXPECT_EQ(Content->GetY(), EndPosition());
  Press(SCAN_HOME);
  Press(SCAN_UP);
  EXPECT_EQ(FocusedView(), Enabled.front());
  // The first enabled row is row 1, yet the content is back at 0, so the grey row above it shows
  // as well.
  EXPECT_EQ(Content->GetY(), 0);

  BroadcastFocusChange(Enabled[100]);
  // Moving the focus by broadcast is not a key press, so the list is asked to scroll to it by this
  // notification.
  FocusedView()->PostNotifyUp(Notification::RevealFocus);
  EXPECT_TRUE(FocusedRowIsInSight());
}

TEST_F(ListTest, ThumbAndFlingScrollWithoutMovingTheFocus) {
  AddLongList();
  Settle();
  const gfx::IntRect thumb = List->GetViewport().GetThumbBounds();
  // Right is one past the thumb's last column, so the thumb can be caught from just beside it.
  MoveTo(thumb.Right, thumb.Top + 5);
  Drag(0, kWindow / 2);
  // The thumb travels the window while the content travels its whole height, so half the window
  // scrolls half the content.
  EXPECT_NEAR(Content->GetY(), -Content->GetHeight() / 2, 1);
  EXPECT_NEAR(List->GetViewport().GetThumbBounds().Top, 100 + kWindow / 2, 1);
  Drag(0, 400);
  EXPECT_EQ(Content->GetY(), EndPosition());
  EXPECT_EQ(List->GetViewport().GetThumbBounds().Bottom, 100 + kWindow);

  // Nine reports 9 ms apart move the pointer 200 pixels in 72 ms, then the button is let go and
  // the list coasts.
  const auto fling = [&] {
    for (int32_t y = 150; y <= 350; y += 25) {
      Clock.Advance(9ms);
      Report(150, y, PointerButtonState::Left);
    }
    Report(150, 350, PointerButtonState::None);
    Wait(2s);
  };
  fling();
  // The hand moved 200 pixels, so a distance above 1000 has to come from the coasting.
  EXPECT_GT(Content->GetY(), EndPosition() + 1000);
  EXPECT_LT(Content->GetY(), 0);
  fling();
  fling();
  EXPECT_EQ(Content->GetY(), 0);
  EXPECT_EQ(FocusedView(), Enabled.front());
}

// However long the content, the thumb keeps to the window's share of it, in opaque white.
TEST_F(ListTest, TheThumbIsTheWindowsShareOfTheContent) {
  CView* const tall = AddView(Content, gfx::IntRect::FromSize(0, 0, 380, 0));
  // The thumb's height is 456 divided by the number of windows: 228 for two, and 4.56 rounded to 5
  // for a hundred, with no larger minimum.
  for (const auto& [windows, thumb] : {std::pair{2, kWindow / 2}, {100, 5}}) {
    tall->SetHeight(kWindow * windows);
    Settle();
    ASSERT_EQ(Content->GetHeight(), kWindow * windows);
    const gfx::IntRect bounds = List->GetViewport().GetThumbBounds();
    EXPECT_EQ(bounds.Height(), thumb) << windows;
    EXPECT_EQ(Display.Pixel(bounds.Left + 1, bounds.Top), 0xFFFFFFU);
  }
}

TEST_F(ListTest, ABatchEndsInTheSamePositionsAndRemovedRowsLeaveNoTrace) {
  const auto positions = [&] {
    // The content's height comes first, so a wrong total shows even when the rows agree.
    std::vector<int32_t> all{Content->GetHeight()};
    for (const CView& row : Content->Children()) {
      if (row.GetVisible()) all.push_back(row.GetY());
    }
    return all;
  };
  AddRows(40);
  const auto eager = positions();
  BroadcastFocusFirst();
  Press(SCAN_END);
  while (CView* row = Content->GetLastChild()) row->RemoveFromParent();
  // A key in an empty list must do no harm, and the content, scrolled to the end before, has to be
  // back at the top.
  Press(SCAN_UP);
  EXPECT_EQ(Content->GetY(), 0);
  EXPECT_TRUE(List->GetViewport().GetThumbBounds().IsEmpty());

  {
    const CLayoutBatch batch;
    AddRows(40);
  }
  Content->GetFirstChild()->BringToFront();
  // After a row has changed its place among its siblings, the list is rebuilt from them and must
  // come to the same positions.
  Content->GetArranger()->RelinkItems(*Content);
  EXPECT_EQ(positions(), eager);
}

class TreeTest : public ListTest {
 protected:
  // A folded node is 23 high and grows with what it unfolds. The node is bound to Record, so its
  // activations can be read with Take.
  CTreeNodeContainer* AddNode(CView* parent, std::u16string_view title, bool expandable = false,
                              WidgetState state = WidgetState::Normal) {
    auto* node = AddControl<CTreeNodeContainer>(
        parent, {0, 0, 380, 23},
        {{Property::AutoHeight, true}, {Property::Expandable, expandable}});
    return Bind(SetCaption(node, title), Record, state);
  }

  std::u16string FocusedTitle() { return Texts(FocusedView()).front(); }
};

TEST_F(TreeTest, KeysWalkTheShownNodesInOrder) {
  auto* a = AddNode(Content, u"a", true);
  auto* a1 = AddNode(HostOf(a), u"a1", true);
  AddNode(HostOf(a1), u"a1x");
  AddNode(HostOf(a), u"grey", false, WidgetState::Disabled);
  auto* b = AddNode(Content, u"b");
  BroadcastFocusFirst();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"a", u"b"}));

  const std::pair<uint16_t, std::u16string> walk[] = {
      {SCAN_RIGHT, u"a"}, {SCAN_DOWN, u"a1"}, {SCAN_RIGHT, u"a1"}, {SCAN_DOWN, u"a1x"},
      {SCAN_DOWN, u"b"},  {SCAN_DOWN, u"b"},  {SCAN_UP, u"a1x"},   {SCAN_UP, u"a1"},
      {SCAN_UP, u"a"},    {SCAN_UP, u"a"}};
  for (const auto& [key, title] : walk) {
    Press(key);
    EXPECT_EQ(FocusedTitle(), title);
  }
  // Above it are a, a1 and a1x, 69 high, and the spacing of 3. The disabled node takes no height.
  EXPECT_EQ(b->GetView()->GetY(), 3 * 23 + 3);

  // Column 21 is just past the part that folds: the click changes nothing and is not recorded.
  // Column 20 folds the node, also without a record.
  Click(100 + 21, 105);
  EXPECT_TRUE(a->IsExpanded());
  Click(100 + 20, 105);
  EXPECT_EQ(b->GetView()->GetY(), 23 + 3);
  EXPECT_TRUE(Take().empty());
  Click(100 + 370, 105);
  Press(u'\r');
  EXPECT_EQ(Take().size(), 2U);
}

TEST_F(TreeTest, ALargeTreeUnfoldsPagesAndFoldsBackToItsTop) {
  {
    const CLayoutBatch batch;
    for (int group = 0; group < 3; ++group) {
      CView* host = HostOf(AddNode(Content, Formatted(u"group %d", group), true));
      for (int item = 0; item < 300; ++item) AddNode(host, u"item");
    }
  }
  Content->BroadcastNotify(Notification::Expand);
  // Three groups and 900 items are 23 high each; the spacing falls between the groups alone.
  EXPECT_EQ(Content->GetHeight(), 903 * 23 + 2 * 3);
  Press(SCAN_PAGE_DOWN, 2);
  EXPECT_NEAR(Content->GetY(), -2 * kWindow, 2 * 23);
  // Paging down leaves the focused node flush with the bottom of the window.
  EXPECT_EQ(FocusedView()->GetAbsoluteY() + 23, 100 + kWindow);

  Content->BroadcastNotify(Notification::Collapse);
  Settle();
  // The focused item was folded away, so the focus passes to the group that held it.
  EXPECT_EQ(FocusedTitle(), u"group 0");
  EXPECT_EQ(Texts().size(), 3U);
}

}  // namespace
