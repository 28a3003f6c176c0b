// The containers whose children the user drags.
#include <gmock/gmock.h>

#include <numeric>
#include <set>

#include "gui/application.h"
#include "gui/controls/fan_curve_container.h"
#include "gui/controls/flow_container.h"
#include "gui/controls/popup_window_host.h"
#include "gui/controls/scroll_stack_container.h"
#include "gui/focus_manager.h"
#include "gui/root_element.h"
#include "tests/host/gui/control_test.h"

namespace {

using Ids = std::vector<uint16_t>;

class StackTest : public ControlTest {
 protected:
  // Items are numbered in the order they are added, and a report lists these numbers from top to
  // bottom. So {1, 0, 2} means that Items[1] lies on top.
  void AddStack(const std::vector<int32_t>& heights, int32_t window) {
    Stack = AddControl<CScrollStackContainer>(Page(), gfx::IntRect::FromSize(100, 50, 300, window),
                                              {{Property::Orientation, Axis::Vertical},
                                               {Property::StartOffset, 10},
                                               {Property::Spacing, 5}});
    Stack->SetEventHandler({static_cast<CControl*>(Stack), Record});
    for (const int32_t height : heights) {
      Items.push_back(Bind(AddControl<CButton>(HostOf(Stack), {0, 0, 200, height}))->GetView());
    }
    Ids ids(heights.size());
    std::iota(ids.begin(), ids.end(), 0);
    Stack->SetValue(ControlValue::OfIds(ids));
    BroadcastFocusFirst();
  }

  // A drag reports once even if it changes nothing. An empty list stands for a missing report, so
  // that the caller's comparison fails and nothing is read from an empty vector.
  Ids DragItem(size_t index, int32_t dx, int32_t dy) {
    MoveTo(*Items[index]);
    Drag(dx, dy);
    const auto reports = Take();
    EXPECT_EQ(reports.size(), 1U);
    return reports.empty() ? Ids{} : reports.back().Ids;
  }

  CScrollStackContainer* Stack = nullptr;
  std::vector<CView*> Items;
};

TEST_F(StackTest, TwelveEntriesAreReorderedAndEachIsReportedOnce) {
  AddStack(std::vector<int32_t>(12, 40), 600);
  // Entries lie 40 + 5 = 45 pixels apart. A move of 15 down drops the entry back into its place,
  // 45 takes it past one neighbour, and 600 either way ends at the first or last place. The
  // sideways 80 has no effect on the order.
  EXPECT_EQ(DragItem(0, 80, 15), (Ids{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(DragItem(0, 80, 45), (Ids{1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(DragItem(11, 0, -600), (Ids{11, 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(DragItem(1, 0, 600), (Ids{11, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
  EXPECT_EQ(Items[1]->GetBounds(), gfx::IntRect::FromSize(100, 50 + 10 + 11 * 45, 200, 40));
  EXPECT_EQ(GetFocusManager().MoveFocus(FocusMove::First), Items[11]);

  Items[5]->RemoveFromParent();
  Items[3]->SetVisible(false);
  Click(*Items[4]);
  // A removed entry drops out of the report, while a hidden one, 3 here, keeps its place.
  EXPECT_EQ(Take().back().Ids, (Ids{11, 0, 2, 3, 4, 6, 7, 8, 9, 10, 1}));
}

// A hidden first child leaves the measure at the top of the stack. A hidden last child leaves it at
// the end of the last one shown, so that the rest can still be scrolled to.
TEST_F(StackTest, TheExtentRunsFromTheFirstChildToTheLastShown) {
  AddStack({40, 60, 40}, 100);
  // The extent is the end of the last child shown, less the top of the first child, plus 20, twice
  // the start offset. With all shown, the last ends at 160 and the first starts at 10: 160 - 10 +
  // 20 = 170. With the first hidden, the last ends at 115 and the measure starts at 0: 115 + 20 =
  // 135.
  const struct {
    std::vector<size_t> Hidden;
    int32_t Extent;
  } kCases[] = {{{}, 170}, {{0}, 135}, {{2}, 125}, {{0, 2}, 90}, {{0, 1, 2}, 0}};
  for (const auto& test : kCases) {
    for (size_t i = 0; i < Items.size(); ++i) {
      Items[i]->SetVisible(std::ranges::count(test.Hidden, i) == 0);
    }
    Pass();
    EXPECT_EQ(HostOf(Stack)->GetHeight(), test.Extent) << testing::PrintToString(test.Hidden);
  }
}

TEST_F(StackTest, KeysScrollAndUnequalEntriesCloseUp) {
  AddStack({40, 60, 40}, 100);
  EXPECT_EQ(HostOf(Stack)->GetHeight(), 170);
  Press(SCAN_DOWN, 3);
  EXPECT_EQ(FocusedView(), Items[2]);
  // The entry ends at 160 in the content, so the stack scrolls by 65 to bring it 5 pixels above
  // the window's lower end.
  EXPECT_EQ(Items[2]->GetBounds().Bottom, 50 + 100 - 5);

  // In a scrolled stack, too, an entry cannot be dragged out of the content.
  EXPECT_EQ(DragItem(2, 0, -130), (Ids{2, 0, 1}));
  Stack->ResetScroll();
  EXPECT_EQ(Items[1]->GetAbsoluteY(), 50 + 10 + 2 * 45);
}

TEST_F(ControlTest, AFlowKeepsHomeEvenWithNothingToFocus) {
  auto* flow = AddControl<CFlowContainer>(Page(), {0, 0, 350, 200});
  EXPECT_TRUE(flow->OnKey(KeyAction::Home));
  EXPECT_FALSE(flow->OnKey(KeyAction::End));
  EXPECT_FALSE(flow->OnKey(KeyAction::Right));
}

TEST_F(ControlTest, AFlowWrapsSwapsAndHoldsAnOversizedChild) {
  auto* flow = AddControl<CFlowContainer>(Page(), {0, 0, 350, 200},
                                          {{Property::StartX, 10},
                                           {Property::StartY, 10},
                                           {Property::SpacingX, 10},
                                           {Property::SpacingY, 10}});
  std::vector<CView*> items(4);
  for (CView*& item : items)
    item = Bind(AddControl<CButton>(HostOf(flow), {0, 0, 100, 30}))->GetView();
  // Children start 110 apart, at 10, 120 and 230. A fourth in this row would end at 440, past the
  // width of 350, and so it opens a second row at 10 + 30 + 10 = 50.
  EXPECT_EQ(items[2]->GetX(), 230);
  EXPECT_EQ(items[3]->GetBounds(), gfx::IntRect::FromSize(10, 50, 100, 30));

  MoveTo(*items[1]);
  Drag(70, 400);
  HostOf(flow)->ArrangeChildren();
  EXPECT_EQ(items[1]->GetBounds(), gfx::IntRect::FromSize(230, 10, 100, 30));
  EXPECT_EQ(items[2]->GetX(), 120);
  BroadcastFocusFirst();
  flow->OnKey(KeyAction::End);
  // End goes to the last child of the focused row. The one that wrapped onto the second row,
  // items[3], is not reached.
  EXPECT_EQ(FocusedView(), items[1]);

  auto* narrow = AddControl<CFlowContainer>(Page(), {0, 300, 95, 400});
  const CView& wide = *AddControl<CButton>(HostOf(narrow), {0, 0, 100, 30})->GetView();
  MoveTo(wide);
  Drag(30, 0);
  // A child wider than its container leaves 95 - 100 = -5 pixels of room, and must still rest at 0
  // rather than at a negative place.
  EXPECT_EQ(wide.GetX(), 0);
}

class FanCurveTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Graph = AddControl<CFanCurveContainer>(
        Page(), gfx::IntRect::FromSize(100, 100, 515, 266),
        {{Property::GraphLeft, 10}, {Property::GraphTop, 10}, {Property::FanProfile, &Profile}});
    Bind(Graph, Record);
    for (CView*& point : Points)
      point = AddControl<CButton>(HostOf(Graph), {0, 0, 21, 21})->GetView();
    Graph->SetPoints(Profile.Manual);
    Graph->SetMode(FanMode::Manual);
    Settle();
  }

  FAN_CURVE DragPoint(size_t index, int32_t dx, int32_t dy) {
    MoveTo(*Points[index]);
    Drag(dx, dy);
    return Graph->GetPoints();
  }

  // 10, 30, 50, 70 and 90 degrees.
  const FAN_PROFILE Profile{.Manual = {{50, 149, 248, 347, 446}, {200, 160, 120, 80, 20}}};
  CFanCurveContainer* Graph = nullptr;
  std::array<CView*, FAN_CURVE::kPoints> Points{};
};

// Two pixels wide and without anti-aliasing, so a sloped segment shows no colour but its own.
TEST_F(FanCurveTest, TheCurvesHaveNoBlendedEdges) {
  std::set<uint32_t> colors;
  const gfx::IntRect area = Graph->GetView()->GetBounds();
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    for (int32_t x = area.Left; x < area.Right; ++x) colors.insert(Display.Pixel(x, y));
  }
  // Pixel (0, 0) lies outside the graph and gives the colour behind it. An edge blended between
  // two colours would add one that is not in this set.
  EXPECT_THAT(colors, testing::IsSubsetOf({Display.Pixel(0, 0), 0xCCCCCCU, 0xFF0000U}));
  // The rise at the left margin covers the pixels to both sides of that line.
  const int32_t y = area.Bottom - 20;
  const auto red = [&](int32_t x) { return Display.Pixel(area.Left + x, y) == 0xFF0000U; };
  EXPECT_THAT((std::array{red(8), red(9), red(10), red(11)}),
              testing::ElementsAre(false, true, true, false));
}

TEST_F(FanCurveTest, APointStopsFiveDegreesFromItsNeighbours) {
  EXPECT_EQ(TemperatureAt(DragPoint(2, -200, 0).X[2]), 35);
  EXPECT_EQ(TemperatureAt(DragPoint(2, 400, 0).X[2]), 65);
  // The outermost points keep no such distance: point 1 may reach 10 degrees, where point 0
  // stands, and point 3 may reach 90, where point 4 stands.
  EXPECT_EQ(TemperatureAt(DragPoint(1, -200, 0).X[1]), 10);
  EXPECT_EQ(TemperatureAt(DragPoint(3, 300, 0).X[3]), 90);
  EXPECT_EQ(Take().size(), 4U);
  EXPECT_TRUE(Graph->Modified);

  Graph->RestorePoints();
  Settle();
  EXPECT_EQ(Graph->GetPoints(), Profile.Manual);
  EXPECT_FALSE(Graph->Modified);
}

TEST_F(FanCurveTest, APointPullsTheDutyOfItsNeighboursAlongAndShowsItsValues) {
  // Y grows downwards and is held between 20 and 200. It must not grow from one point to the next,
  // so that the duty never falls as the temperature rises: lowering point 2 takes point 1 along,
  // and raising point 1 lifts points 2 and 3.
  EXPECT_EQ(DragPoint(2, 0, 200).Y, (std::array{200, 200, 200, 80, 20}));
  EXPECT_EQ(DragPoint(1, 0, -300).Y, (std::array{200, 20, 20, 20, 20}));

  MoveTo(*Points[2]);
  // Press, move and release are sent one by one, as the tooltip shows only while the button is
  // held. Point 2 stands at 20 after the drags above, and 103 down puts it at 123, shown as 50%.
  Report(Pointer.X, Pointer.Y, PointerButtonState::Left);
  MoveTo(Pointer.X, Pointer.Y + 103);
  EXPECT_TRUE(Shows(u"Temperature: 50°C\nFan Power Duty: 50%"));
  Report(Pointer.X, Pointer.Y, PointerButtonState::None);
  EXPECT_FALSE(Shows(u"Temperature"));

  // A page rebuilt in the middle of a drag takes the tooltip with it.
  MoveTo(*Points[2]);
  Report(Pointer.X, Pointer.Y, PointerButtonState::Left);
  MoveTo(Pointer.X, Pointer.Y + 50);
  ASSERT_TRUE(Shows(u"Temperature"));
  Graph->GetView()->RemoveFromParent();
  Pass();
  EXPECT_FALSE(GetApplication().TooltipView->GetVisible());
  EXPECT_TRUE(GetRootElement()->TooltipElement->GetText().empty());
}

TEST_F(FanCurveTest, PresetsAndMissingPointsLeaveNothingToDrag) {
  Graph->SetMode(FanMode::Silent);
  EXPECT_EQ(DragPoint(2, 50, 50), Profile.Manual);
  Graph->SetMode(FanMode::Manual);
  Points[1]->RemoveFromParent();
  // With its button in place, point 1 would have been pulled from 160 to 200. Its unchanged value
  // shows that the drag did not act on it.
  EXPECT_EQ(DragPoint(2, 0, 100).Y[1], Profile.Manual.Y[1]);
}

TEST_F(ControlTest, TheOutsideWindowIsDraggedByItsStripAndKeptOnTheScreen) {
  // Static, because the protocol's function pointers accept only lambdas without captures.
  static gfx::IntRect bounds = gfx::IntRect::FromSize(300, 300, 400, 200);
  POPUP_WINDOW_PROTOCOL window{};
  window.GetOrigin = [](auto*, uint32_t, int32_t* y, int32_t* x) {
    return *x = bounds.Left, *y = bounds.Top, EFI_SUCCESS;
  };
  window.GetSize = [](auto*, uint32_t* width, uint32_t* height) {
    return *width = bounds.Width(), *height = bounds.Height(), EFI_SUCCESS;
  };
  window.SetPosition = [](auto*, int32_t x, int32_t y) {
    return bounds = bounds.Offset(x - bounds.Left, y - bounds.Top), EFI_SUCCESS;
  };
  window.GetPixels = [](auto*, uint32_t** pixels) {
    return std::fill_n(*pixels, 400 * 200, 0x00336699), EFI_SUCCESS;
  };
  auto* host = CreateElement<CPopupWindowHost>(Page(), window);
  host->SyncWithWindow();
  MoveTo(400, 400);
  EXPECT_EQ(Display.Pixel(300, 300), 0x336699U);
  EXPECT_EQ(Display.Pixel(300, 260), 0xF08040U);

  Drag(-100, -100);
  EXPECT_EQ(bounds.Left, 300);
  MoveTo(400, 280);
  Drag(600, -275);
  // The left edge would go to 900 and stops at 622, which leaves 2 pixels for the frame on the
  // right. The top would go to 25 and stops at 40, so that the strip above the window stays on the
  // screen.
  EXPECT_EQ(bounds, gfx::IntRect::FromSize(1024 - 402, 40, 400, 200));

  bounds = {0, 0, 0x40000000, 4};
  host->SyncWithWindow();
  // 2^30 by 4 is 2^32 pixels, which wraps to 0 in 32 bits. The host keeps its last size, 400 and a
  // frame of 2 on both sides.
  EXPECT_EQ(host->GetView()->GetWidth(), 404);
}

}  // namespace
