// Pickers, the clock, value rows, graphs and the sliding list.
#include "gui/controls/animated_list_container.h"
#include "gui/controls/clock_display.h"
#include "gui/controls/date_picker.h"
#include "gui/controls/line_graph.h"
#include "gui/controls/time_picker.h"
#include "gui/controls/value_row.h"
#include "gui/focus_manager.h"
#include "tests/host/gui/control_test.h"

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::u16string>;

class PickerTest : public ControlTest {
 protected:
  // Leaves the picker focused, so that Press reaches it. The tests click by this geometry: fields
  // 60 wide and 30 high, starting at (100, 100).
  template <typename Picker>
  Picker* AddPicker(ValueKind kind, const EFI_TIME& time) {
    auto* picker = AddControl<Picker>(Page(), {100, 100, 400, 130},
                                      {{Property::FieldWidth, 60}, {Property::FieldHeight, 30}});
    picker->SetFormat(kind);
    picker->SetValue(ControlValue::OfTime(time));
    BroadcastFocusChange(Bind(picker, Record)->GetView());
    return picker;
  }
};

TEST_F(PickerTest, FieldsWrapAndOnlyRealDatesAreCommitted) {
  constexpr uint16_t kUp = SCAN_UP;
  // Editing starts at the day, and Left goes from day to year to month. In the last case the year
  // steps down from 1990 and wraps to 2100, then the month steps up from 12 to 1. A field that
  // wraps carries nothing: 29 February 2024 goes up to 1 February, not to March. A day too high
  // for the new month is lowered, so 31 January becomes 28 February.
  const struct {
    EFI_TIME From;
    std::vector<uint16_t> Keys;
    std::u16string Expected;
  } cases[] = {
      {{2024, 2, 29}, {kUp}, u"02/01/2024"},
      {{2000, 2, 28}, {kUp}, u"02/29/2000"},
      {{2100, 2, 28}, {kUp}, u"02/01/2100"},
      {{2023, 4, 1}, {SCAN_DOWN}, u"04/30/2023"},
      {{2023, 1, 31}, {SCAN_RIGHT, kUp}, u"02/28/2023"},
      {{2023, 1, 31}, {SCAN_RIGHT, kUp, SCAN_LEFT, kUp}, u"02/01/2023"},
      {{1990, 12, 5}, {SCAN_LEFT, SCAN_DOWN, SCAN_LEFT, kUp}, u"01/05/2100"},
  };
  for (const auto& [from, keys, expected] : cases) {
    CView& view = *AddPicker<CDatePicker>(ValueKind::Date, from)->GetView();
    Press(u'\r');
    for (const uint16_t key : keys) Press(key);
    Press(u'\r');
    EXPECT_EQ(Texts(&view), Lines{expected});
    EXPECT_EQ(Take().size(), 1U);
    view.RemoveFromParent();
  }
}

TEST_F(PickerTest, ButtonsStepAndOnlySetChangesTheValue) {
  auto* picker = AddPicker<CTimePicker>(ValueKind::Time, {2024, 3, 5, 23, 59, 0});
  const int32_t closedHeight = picker->GetView()->GetHeight();
  const auto edit = [&] {
    Press(u'\r');
    // The open picker has a row above and a row below the values. The hour goes from 23 to 00 and
    // the second from 0 to 59, and the minute between them stays as it is.
    Click(130, 115);  // above the hour
    Click(250, 175);  // below the second
    EXPECT_EQ(Texts(), (Lines{u" 00 ", u" 59 ", u"59", u"Set", u"Cancel"}));
  };

  const std::function<void()> waysOut[] = {[&] { Press(SCAN_ESC); }, [&] { Click(900, 700); },
                                           [&] { Click(*FindText(u"Cancel")); }};
  for (const auto& leave : waysOut) {
    edit();
    leave();
    EXPECT_EQ(Texts(), Lines{u"23:59:00"});
    const auto requests = Take(ControlEvent::Tick);
    // Opening and leaving make one request each, and the last one has to resume the refreshing.
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests.back().Number, static_cast<uint32_t>(RefreshRequest::Resume));
  }

  edit();
  Click(*FindText(u"Set"));
  const EFI_TIME set = Take().at(0).Time;
  EXPECT_EQ(std::tuple(set.Day, set.Hour, set.Second), std::tuple(5, 0, 59));
  EXPECT_EQ(picker->GetView()->GetHeight(), closedHeight);
}

TEST_F(ControlTest, TheClockCrossesALeapDayAndDrawsOnlyOnChange) {
  Calendar.Set({2024, 2, 28, 23, 59, 55});
  const CView& clock = *Bind(AddControl<CClockDisplay>(Page(), {0, 0, 170, 44}), Record)->GetView();
  Settle();
  EXPECT_EQ(Texts(), (Lines{u"02/28/2024", u"23:59", u"Wednesday"}));
  // Counts from here, so that the first drawing is left out. The 3 s end at about 23:59:58, before
  // the shown minute changes.
  Display.Count = {};
  Wait(3s);
  EXPECT_EQ(Display.Count.BltCalls, 0U);
  Wait(3s);
  EXPECT_EQ(Texts(), (Lines{u"02/29/2024", u"00:00", u"Thursday"}));

  Calendar.Set({2024, 3, 1, 0, 0, 0});
  // One failed reading must leave the old date standing until the next one succeeds.
  Calendar.Failures.FailNth(1);
  Clock.Advance(100ms);
  Pass();
  EXPECT_TRUE(Calendar.Failures.Fired() && Shows(u"02/29/2024"));
  Wait(100ms);
  EXPECT_TRUE(Shows(u"Friday"));

  Click(clock);
  EXPECT_EQ(Take().size(), 1U);
}

TEST_F(ControlTest, AValueRowTellsItsTwoActivationsApart) {
  auto* row = Bind(SetCaption(AddControl<CValueRow>(Page(), {0, 0, 300, 30}), u"value"), Record);
  BroadcastFocusFirst();
  const auto details = [&] {
    std::vector<uint64_t> numbers;
    for (const Event& event : Take()) numbers.push_back(event.Number);
    return numbers;
  };
  const auto clickAround = [&] {
    Click(290, 15);
    Click(270, 15);
    Click(270, 15, PointerButtonState::Third);
    Click(290, 15, PointerButtonState::Third);
  };
  clickAround();
  Press(u'\r');
  Press(SCAN_F4);
  Press(SCAN_DELETE);
  // Four reports come from four clicks and three keys. The number, 0 or 3, tells the two kinds of
  // activation apart.
  EXPECT_EQ(details(), (std::vector<uint64_t>{0, 3, 3, 0}));

  row->SetState(WidgetState::Disabled);
  clickAround();
  EXPECT_TRUE(details().empty());
}

TEST_F(ControlTest, ALineGraphFillsTheAreaUnderItsSamples) {
  Pictures.Add(1838, 4, 4, 0xFF0000FF);
  auto* graph =
      AddControl<CLineGraph>(Page(), {0, 0, 100, 100}, {{Property::CurveColor, 0xFFFF0000}});
  std::ranges::fill(graph->Samples, 50);
  Settle();
  EXPECT_EQ(Display.Pixel(50, 90), 0U);  // there is no scale yet

  graph->Display.FullScale = 200;
  // FullScale is written directly, so the view has to be told to redraw. A sample of 50 on a scale
  // of 200 fills a quarter of the 100 pixels, which puts the line on row 75.
  graph->GetView()->Invalidate();
  Settle();
  EXPECT_EQ(Display.Pixel(50, 70), 0U);
  EXPECT_EQ(Display.Pixel(50, 80), 0x0000FFU);
  // The samples' line is a translucent white hairline, whatever the curve's colour.
  EXPECT_EQ(Display.Pixel(50, 74), 0U);
  EXPECT_EQ(Display.Pixel(50, 75), 0x7777FFU);
  EXPECT_EQ(Display.Pixel(50, 76), 0x0000FFU);
}

TEST_F(ControlTest, TheAnimatedListSlidesInAtItsCornerAndOutToTheLeft) {
  auto* list = AddControl<CAnimatedListContainer>(Page(), {800, 100, 1000, 300},
                                                  {{Property::Orientation, Axis::Vertical}});
  CView* first =
      Bind(SetCaption(AddControl<CButton>(HostOf(list), {0, 0, 100, 30}), u"first"))->GetView();
  CView* second = Bind(AddControl<CButton>(HostOf(list), {0, 0, 100, 30}))->GetView();
  // The list ends at x = 1000, and here the pointer brings it in only within the last 20 pixels.
  MoveTo(979, 105);
  EXPECT_FALSE(Shows(u"first"));
  MoveTo(980, 105);
  EXPECT_TRUE(InSight(*first));

  BroadcastFocusFirst();
  Press(SCAN_DOWN, 2);
  EXPECT_EQ(FocusedView(), second);

  // Leaving downwards keeps the list open. Leaving to the left closes it, and its buttons can then
  // no longer take the focus.
  MoveTo(900, 400);
  EXPECT_TRUE(Shows(u"first"));
  MoveTo(*first);
  MoveTo(700, 115);
  EXPECT_FALSE(Shows(u"first"));
  EXPECT_EQ(GetFocusManager().MoveFocus(FocusMove::FirstEnabled), nullptr);
}

}  // namespace
