// How the containers move the focus.
#include "gui/controls/horizontal_list_container.h"
#include "gui/controls/navigable_page_container.h"
#include "gui/controls/vorn_setup_page_container.h"
#include "gui/controls/wheel_container.h"
#include "tests/host/basic_controls/control_test.h"

namespace {

using namespace std::chrono_literals;

// Each test builds its own controls under the fixture's Root and reads the outcome from the focus,
// from the reports to the owner or from the views themselves.
class NavigationTest : public ControlTest {
 protected:
  // Inside a ring: a button, then `middle` with three buttons of which the second is disabled,
  // then another button. Returns where Left, Right, Up, Down and Tab lead from the first of the
  // three ('a') and then from the last ('c'); '<' and '>' are the buttons outside.
  template <typename Container>
  std::string Moves(const Properties& properties) {
    auto* ring = Add<CNavigablePageContainer>(Root, {0, 0, 1024, 768});
    // The disabled button is left out of the map on purpose. Should a move land there, names[]
    // yields a zero character, and the string fails to match instead of the test crashing.
    std::map<const CControl*, char> names{{AddButton(ring, 0, 0), '<'}};
    auto* middle = Add<Container>(ring, {0, 50, 500, 100}, properties);
    const CButton* first = AddButton(middle, 0, 0);
    SetState(*AddButton(middle, 100, 0), WidgetState::Disabled);
    const CButton* last = AddButton(middle, 200, 0);
    names.insert({{first, 'a'}, {last, 'c'}, {AddButton(ring, 0, 200), '>'}});

    std::string moves;
    for (const CButton* start : {first, last}) {
      for (const firmware::Key& key :
           std::vector<firmware::Key>{SCAN_LEFT, SCAN_RIGHT, SCAN_UP, SCAN_DOWN, u'\t'}) {
        // The start takes the focus again before each key, so the five letters are independent
        // moves and not one walk.
        Focus(*start);
        Press(key);
        moves += names[Focused()];
      }
      if (start == first) moves += ' ';
    }
    // The tables call this repeatedly on the same Root, so the ring goes before the next one is
    // built.
    ring->GetView()->RemoveFromParent();
    return moves;
  }
};

TEST_F(NavigationTest, PageContainerModes) {
  using enum NavigationMode;
  // Read "<c<c> a>a>>" as follows: from 'a', Left and Up leave to '<', Right and Down skip the
  // disabled button to 'c', and Tab leaves to '>'; from 'c', Left and Up go back to 'a' and the
  // other keys leave to '>'. A start's own letter means that the key did not move the focus, as
  // with Up from 'a' in TopRow.
  for (const auto& [mode, moves] : {std::pair{Wrap, "cccc> aaaa>"},
                                    {PassOnAtEnds, "<c<c> a>a>>"},
                                    {TabRing, "<caac a>cca"},
                                    {TopRow, "cca>> aac>>"},
                                    {BottomRow, "cc<a> aa<c>"},
                                    {MiddleRow, "cc<>> aa<>>"},
                                    {ClosedRow, "acaa> accc>"}}) {
    EXPECT_EQ(Moves<CPageContainer>({{Property::NavigationMode, mode}}), moves);
  }
}

// A plain wheel row lets the arrows out even from its first button to the button before or after
// the row, while both cycling modes keep Left and Right inside. NoWrap is lopsided: Left from 'a'
// leaves to '<', but Right from 'c' stays on 'c'.
TEST_F(NavigationTest, RowModes) {
  EXPECT_EQ(Moves<CWheelContainer>({}), "<><>> <><>>");
  EXPECT_EQ(Moves<CWheelContainer>({{Property::RowMode, RowMode::TabCycles}}), "cc<>c aa<>a");
  EXPECT_EQ(Moves<CWheelContainer>({{Property::RowMode, RowMode::ArrowsCycle}}), "cc<>> aa<>>");
  EXPECT_EQ(Moves<CHorizontalListContainer>({}), "cc<>> aa<>>");
  EXPECT_EQ(Moves<CHorizontalListContainer>({{Property::NoWrap, true}}), "<c<>> ac<>>");
}

// The button is disabled only after it has the focus, so a search that goes round the row meets no
// candidate, not even its start. Each Press has to return all the same.
TEST_F(NavigationTest, SearchEndsWhenNothingCanTakeTheFocus) {
  auto* row =
      Add<CWheelContainer>(Root, {0, 0, 500, 50}, {{Property::RowMode, RowMode::TabCycles}});
  CButton* only = AddButton(row, 0, 0);
  Focus(*only);
  SetState(*only, WidgetState::Disabled);
  for (const uint16_t key : {SCAN_LEFT, SCAN_RIGHT, SCAN_UP, SCAN_DOWN}) Press(key);
  EXPECT_EQ(Ended(), std::nullopt);
}

TEST_F(NavigationTest, PageHandlesEndItselfAndHandsOtherKeysToItsOwner) {
  AddButton(Root, 0, 0);
  const CButton* last = AddButton(Root, 0, 50);
  Focus(*last);
  // The focus is already on the last button, so End has nowhere to go, yet it counts as handled.
  EXPECT_TRUE(Root->OnKey(KeyAction::End));
  Press(SCAN_ESC);
  EXPECT_EQ(Reports.back().From, Root);
  EXPECT_EQ(Reports.back().Event, ControlEvent::Cancel);
}

TEST_F(NavigationTest, ArrowsFromAPageTurnTheTabsWhichScrollIntoSight) {
  auto* frame = Add<CVornSetupPageContainer>(Root, {0, 0, 1024, 768});
  auto* bar = Add<CHorizontalListContainer>(frame, {0, 0, 250, 30},
                                            {{Property::ActivateOnFocusMove, true}});
  std::vector<CButton*> tabs;
  for (int i = 0; i < 6; ++i) tabs.push_back(AddButton(bar, 0, 0));
  CButton* item = AddButton(Add<CPageContainer>(frame, {0, 50, 500, 500}), 0, 0);
  ControlId remembered;
  // Keeps the latest control named by a FocusMoved report. At the end that is still the page's
  // item, although the focus itself has gone on to a tab.
  React = [&](ControlEvent event, const ControlValue& value) {
    if (event == ControlEvent::FocusMoved) remembered = value.Control();
  };

  Focus(*tabs[0]);
  // The bar keeps its own place while the focus is in the page: Left from tab 0 wraps to 5, Right
  // wraps back to 0, and the next Right gives 1. Six buttons share a bar 250 wide, hence the check
  // that the chosen one is in sight.
  for (const auto& [key, tab] : {std::pair{SCAN_LEFT, 5}, {SCAN_RIGHT, 0}, {SCAN_RIGHT, 1}}) {
    Focus(*item);
    Press(key);
    EXPECT_EQ(Focused(), tabs[tab]);
    EXPECT_TRUE(InSight(*tabs[tab]->GetView()));
    EXPECT_EQ(Take(ControlEvent::Activate).size(), 1);
  }
  EXPECT_EQ(remembered, item->GetId());
}

TEST_F(NavigationTest, TimersAreReplacedAndDieWithTheirPage) {
  // Taken before the page exists, so that timers belonging to others do not count.
  const size_t timers = GetUiTimerManager().CountActive();
  const Properties everySecond{{Property::TimerPeriod, 10}};
  auto* page = Add<CNavigablePageContainer>(Root, {0, 0, 100, 100}, everySecond);
  page->ApplyProperties(everySecond);
  Wait(2500ms);
  EXPECT_EQ(Take(ControlEvent::Tick).size(), 4);
  page->GetView()->RemoveFromParent();
  Pass(2);
  EXPECT_EQ(GetUiTimerManager().CountActive(), timers);
}

TEST_F(NavigationTest, InterruptedTransitionsEndWithEachPageAtHome) {
  auto* one = Add<CPageContainer>(Root, {20, 30, 520, 530}, {{Property::BackgroundColor, kAccent}});
  auto* two = Add<CPageContainer>(Root, {20, 30, 520, 530}, {{Property::BackgroundColor, kAccent}});
  // Both pages get the same call, and Outgoing alone tells them apart, so the flags are set before
  // either slide starts.
  const auto turn = [](CPageContainer* from, CPageContainer* to) {
    from->Outgoing = true;
    to->Outgoing = false;
    from->PlaySlideIn();
    to->PlaySlideIn();
  };
  turn(one, two);
  Wait(300ms);
  EXPECT_GT(two->GetView()->GetX(), 20);
  EXPECT_LT(one->GetView()->GetAlpha(), gfx::kOpaque);
  EXPECT_FALSE(gRefreshAllowed);
  // What moves a page on the way puts it out of line only until the next step.
  two->GetView()->SetY(80);
  Wait(20ms);
  EXPECT_EQ(two->GetView()->GetY(), 30);

  // Turns back while the first turn is still under way, so both pages start from a halfway place.
  // Afterwards the hidden page, too, must be at 20, 30 and opaque, ready to be shown again.
  turn(two, one);
  one->GetView()->SetY(0);
  Settle();
  for (const CPageContainer* page : {one, two}) {
    EXPECT_EQ(page->GetView()->GetX(), 20);
    EXPECT_EQ(page->GetView()->GetY(), 30);
    EXPECT_EQ(page->GetView()->GetAlpha(), gfx::kOpaque);
    EXPECT_EQ(page->GetView()->GetVisible(), page == one);
  }
  EXPECT_TRUE(gRefreshAllowed);
}

}  // namespace
