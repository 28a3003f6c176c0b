// The controls that need no more than a test or two.
#include <type_traits>

#include "gui/application.h"
#include "gui/controls/busy_indicator.h"
#include "gui/controls/dial_gauge.h"
#include "gui/controls/image_button.h"
#include "gui/controls/labeled_panel.h"
#include "gui/controls/panel.h"
#include "gui/controls/progress_bar.h"
#include "gui/controls/text_label.h"
#include "gui/controls/two_position_switch.h"
#include "gui/controls/wheel_container.h"
#include "gui/controls/widget_factory.h"
#include "tests/host/basic_controls/control_test.h"

namespace {

using namespace std::chrono_literals;

// A handler gets its owner as the type that it was bound with, and no other kind of owner.
static_assert(std::is_constructible_v<EventHandler, CTextLabel*, OwnerHandler<CTextLabel>>);
static_assert(!std::is_constructible_v<EventHandler, CTextLabel*, OwnerHandler<CProgressBar>>);

// Picture n is plain, and its blue channel is n.
class WidgetsTest : public ControlTest {
 protected:
  WidgetsTest() {
    for (uint32_t id = 1; id <= 6; ++id) Pictures.Add(id, 8, 8, gfx::kBlack | id);
  }

  // Settles first, so that the pixel shows the finished picture. Display pixels carry no alpha,
  // and kBlack adds it for comparison with colours.
  gfx::Color ColorIn(const CControl& control) {
    Settle();
    const gfx::IntRect bounds = control.GetView()->GetBounds();
    return Display.Pixel(bounds.Left + 4, bounds.Bottom - 4) | gfx::kBlack;
  }
  // Works for background colours of the form 0xFF00000n as well as for picture n, so a test can
  // number both in one series.
  int PictureOf(const CControl& control) { return gfx::BlueOf(ColorIn(control)); }
};

// The numbers stand for the looks: 1 at rest, 2 hovered, 3 hovered with focus, 4 focused, 5
// disabled. The click gives the focus as well as activating, so the picture goes from 2 to 3, and
// to 4 when the pointer leaves. The click and Enter make the two activations.
TEST_F(WidgetsTest, ButtonFollowsPointerFocusAndState) {
  const CButton* other = AddButton(Root, 300, 100);
  CButton* button = AddButton(Root, 100, 100,
                              {{Property::BackgroundColor, 0xFF000001},
                               {Property::HoverBackgroundColor, 0xFF000002},
                               {Property::HoverFocusedImage, 3},
                               {Property::FocusedImage, 4},
                               {Property::DisabledBackgroundColor, 0xFF000005},
                               {Property::ReportHover, true}});
  Focus(*other);
  MoveTo(*button->GetView());
  EXPECT_EQ(PictureOf(*button), 2);
  Click(*button->GetView());
  EXPECT_EQ(PictureOf(*button), 3);
  MoveTo(600, 600);
  EXPECT_EQ(PictureOf(*button), 4);
  Type(u"\r");
  Focus(*other);
  EXPECT_EQ(PictureOf(*button), 1);
  EXPECT_EQ(Take(ControlEvent::Activate).size(), 2);

  MoveTo(*button->GetView());
  SetState(*button, WidgetState::Disabled);
  Click(*button->GetView());
  EXPECT_EQ(PictureOf(*button), 5);
  EXPECT_TRUE(Take(ControlEvent::Activate).empty());
  MoveTo(600, 600);
  SetState(*button, WidgetState::Normal);
  EXPECT_EQ(PictureOf(*button), 1) << "the hover ended while it was disabled";
}

TEST_F(WidgetsTest, TheHandCursorGoesWithTheControlUnderIt) {
  const auto cursorColor = [this] {
    Settle();
    const gfx::IntRect cursor = GetApplication().CursorView->GetBounds();
    return Display.Pixel(cursor.Left + 2, cursor.Top + 8) | gfx::kBlack;
  };
  CButton* button = AddButton(Root, 100, 100);
  MoveTo(*button->GetView());
  ASSERT_EQ(cursorColor(), 0xFF1CECFE);

  button->GetView()->RemoveFromParent();
  // Destroys the removed button now, while the pointer still rests where it was. The next move
  // must do without the control that it last hovered, and the cursor must go back to white.
  CRemovedViews::DestroySince(0);
  MoveTo(600, 600);
  EXPECT_EQ(cursorColor(), gfx::kWhite);
}

TEST_F(WidgetsTest, ButtonWrapsItselfAroundIconAndText) {
  const CButton* button = AddButton(Root, 100, 100,
                                    {{Property::IconLayout, IconLayout::IconThenText},
                                     {Property::Icon, 1},
                                     {Property::IconSize, 24},
                                     {Property::TextAreaAutoSize, true}});
  const CView& label = *button->GetLabel().GetView();
  // The label starts at 100 + 24 + 5 = 129, so 5 of the 9 extra pixels lie before it and 4 after.
  EXPECT_EQ(button->GetView()->GetWidth(), 24 + label.GetWidth() + 9);
  EXPECT_EQ(label.GetAbsoluteX(), 129);
  EXPECT_TRUE(InSight(label));
}

TEST_F(WidgetsTest, RowGrowsWithItsLabelAndShrinksWhenThatEmpties) {
  auto* row = Add<CWheelContainer>(Root, {0, 0, 300, 0},
                                   {{Property::AutoHeight, true}, {Property::StartY, 5}});
  auto* label = Add<CTextLabel>(row, {0, 0, 100, 0}, {{Property::AutoHeight, true}});
  // Two more lines add 40, so a line is 20 high and the row adds 10 around its label. With an
  // empty label these 10 go too, and the row closes to 0.
  for (const auto& [text, height] :
       {std::pair{u"One", 30}, {u"Wrapped onto three lines", 70}, {u"", 0}}) {
    label->SetText(text);
    Settle();
    EXPECT_EQ(row->GetView()->GetHeight(), height);
  }
}

// The band lies under the row's content, three pixels inside its top and bottom.
TEST_F(WidgetsTest, RowShowsItsBandWhileTheFocusOrThePointerIsInside) {
  auto* row = Add<CWheelContainer>(Root, {0, 100, 600, 140},
                                   {{Property::FocusedBackgroundColor, 0xFF000001},
                                    {Property::HoverBackgroundColor, 0xFF000002}});
  const CButton* button = AddButton(row, 0, 0);
  const CButton* other = AddButton(Root, 700, 300);
  const auto bandAt = [&](int32_t y) {
    Settle();
    return Display.Pixel(400, y) | gfx::kBlack;
  };
  const gfx::Color panel = bandAt(120);

  MoveTo(*button->GetView());
  EXPECT_EQ(bandAt(120), 0xFF000002);
  // The pointer is still over the button, so this also shows that the focused colour wins over the
  // hovered one.
  Focus(*button);
  EXPECT_EQ(bandAt(103), 0xFF000001);
  EXPECT_EQ(bandAt(136), 0xFF000001);
  // The row covers 100 to 140, so the band's first line is 103 and its last 136; the lines on
  // either side show what lay there before.
  EXPECT_EQ(bandAt(102), panel);
  EXPECT_EQ(bandAt(137), panel);

  MoveTo(600, 600);
  Focus(*other);
  EXPECT_EQ(bandAt(120), panel);
  row->GetView()->SetHeight(60);
  Focus(*button);
  // The row now ends at 160 and the band at 156, a line well outside the old band.
  EXPECT_EQ(bandAt(156), 0xFF000001) << "the band follows the row's height";
}

TEST_F(WidgetsTest, RowPacksFromEitherCorner) {
  // Lays out three panels in a row 250 wide and returns their x and y in child order, relative to
  // the row's own host view.
  const auto pack = [&](int32_t width, const Properties& properties) {
    auto* row = Add<CWheelContainer>(Root, {0, 0, 250, 200}, properties);
    for (int i = 0; i < 3; ++i) Add<CPanel>(row, {0, 0, width, 40});
    std::vector<int32_t> places;
    for (const CView* child = row->GetChildHostView()->GetFirstChild(); child;
         child = child->GetNext()) {
      places.insert(places.end(), {child->GetX(), child->GetY()});
    }
    return places;
  };
  // The third panel would end at 220 + 100 = 320, past 250, so it starts a new line at 40 + 10 =
  // 50.
  EXPECT_EQ(pack(100, {{Property::SpacingX, 10}, {Property::SpacingY, 10}}),
            (std::vector{0, 0, 110, 0, 0, 50}));
  // From the bottom right the children keep their order from left to right. The last ends at 190 +
  // 50 = 240, 10 short of the edge, and y is 200 - 40 = 160.
  EXPECT_EQ(pack(50, {{Property::RowMode, RowMode::FromBottomRight}}),
            (std::vector{60, 160, 125, 160, 190, 160}));
}

TEST_F(WidgetsTest, SwitchAsksForTheOtherPositionAndWaitsForItsOwner) {
  auto* toggle = Add<CTwoPositionSwitch>(Root, {100, 100, 200, 130},
                                         {{Property::OnImage, 1}, {Property::OffImage, 2}});
  Fill(*toggle, ValueKind::Flag, ControlValue::OfNumber(1));
  Focus(*toggle);
  Click(120, 105);
  Click(180, 105);
  Type(u"\r");
  // Three inputs make two requests, because one of the clicks falls on the half for the position
  // that the switch already has. The other click and Enter both ask for 0, since the switch stays
  // on until its owner fills in a new value.
  EXPECT_EQ(Take(ControlEvent::Activate), (Numbers{0, 0}));
  EXPECT_EQ(PictureOf(*toggle), 1);

  Fill(*toggle, ValueKind::Flag, ControlValue::OfNumber(0));
  EXPECT_EQ(PictureOf(*toggle), 2) << "also hovered and focused, for which it has no pictures";
  // The middle is at 150, so these two clicks fall in different halves, and one of them asks for
  // nothing.
  Click(150, 105);
  Click(149, 105);
  EXPECT_EQ(Take(ControlEvent::Activate), Numbers{1});
}

TEST_F(WidgetsTest, PictureControlsDropTheirHoverPicture) {
  const Properties pictures{{Property::Image, 1},
                            {Property::FocusedImage, 2},
                            {Property::HoverImage, 3},
                            {Property::HoverFocusedImage, 4}};
  auto* panel = Add<CPanel>(Root, {100, 100, 200, 200}, pictures);
  auto* plain = Add<CImageButton>(Root, {200, 100, 300, 200}, pictures);
  auto* chosen = Add<CImageButton>(Root, {300, 100, 400, 200}, pictures);
  // Moves the button to the other pair of pictures: 3 at rest and 4 when hovered. A plain image
  // button rests on 1 and takes its FocusedImage, 2, for the hover, unlike the panel, which takes
  // 3.
  chosen->UseSelectedImages = true;
  for (const auto& [control, resting, hovered] :
       {std::tuple<CControl*, int, int>{panel, 1, 3}, {plain, 1, 2}, {chosen, 3, 4}}) {
    Fill(*control);
    MoveTo(*control->GetView());
    EXPECT_EQ(PictureOf(*control), hovered);
    MoveTo(600, 600);
    EXPECT_EQ(PictureOf(*control), resting);
  }
}

TEST_F(WidgetsTest, LabeledPanelCentresItsWhiteLabelUnlessItIsPlaced) {
  auto* centred = Add<CLabeledPanel>(Root, {100, 100, 300, 140}, {{Property::TextColor, kAccent}});
  const CView& label = *centred->GetLabel().GetView();
  Fill(*centred, ValueKind::Text, ControlValue::OfText(u"Fan 1"));
  EXPECT_EQ(label.GetForegroundColor(), gfx::kWhite) << "whatever text colour it was given";
  // Whole-number division matters here: 197 / 2 is 98, and half the label's width is rounded down
  // separately.
  EXPECT_EQ(label.GetX(), (200 - 3) / 2 - label.GetWidth() / 2);
  EXPECT_EQ(label.GetY(), 40 / 2 - label.GetHeight() / 2);
  // Copied, so that the Fill below cannot alter what it is compared with. An empty text leaves the
  // label as it was.
  const std::u16string before{centred->GetLabel().GetText()};
  Fill(*centred, ValueKind::Text, ControlValue::OfText(u""));
  EXPECT_EQ(centred->GetLabel().GetText(), before);

  auto* placed = Add<CLabeledPanel>(Root, {100, 200, 300, 240}, {{Property::LabelX, 20}});
  Fill(*placed, ValueKind::Text, ControlValue::OfText(u"Fan 2"));
  EXPECT_EQ(placed->GetLabel().GetView()->GetX(), 20);
  // Giving LabelX alone ends the centring on both axes, and y is then -1.
  EXPECT_EQ(placed->GetLabel().GetView()->GetY(), -1);
  SetState(*placed, WidgetState::Hidden);
  Settle();
  EXPECT_FALSE(Shows(u"Fan 2"));
}

// The fill, drawn after the border along the frame's edge, covers the border's inner half.
TEST_F(WidgetsTest, TheFillCoversTheInnerHalfOfTheBorder) {
  Add<CPanel>(Root, {100, 100, 160, 140},
              {{Property::FrameInset, 3},
               {Property::DrawBorder, true},
               {Property::FillBackground, true},
               {Property::BorderColor, 0xFFFF0000},
               {Property::FillColor, 0xFF0000FF}});
  Settle();
  // The frame's edge is at 100 + 3 = 103. From there inwards the fill hides the border completely,
  // so the pixel is pure blue; the line outside at 102 keeps the border's half cover.
  EXPECT_EQ(Display.Pixel(103, 120), 0x0000FFU);
  EXPECT_EQ(Display.Pixel(130, 103), 0x0000FFU);
  // Half red over what lies below.
  const uint32_t below = Display.Pixel(90, 120);
  for (const uint32_t outside : {Display.Pixel(102, 120), Display.Pixel(130, 102)}) {
    EXPECT_NEAR(gfx::RedOf(outside), (0xFF + gfx::RedOf(below)) / 2, 2) << std::hex << outside;
    EXPECT_NEAR(gfx::BlueOf(outside), gfx::BlueOf(below) / 2, 2) << std::hex << outside;
  }
}

TEST_F(WidgetsTest, ProgressNeitherWrapsNorOvershoots) {
  auto* progress = Add<CProgressBar>(Root, {0, 0, 202, 30});
  // The bar has 200 of the 202 pixels. A total of 0 makes the first number a percentage, so 50
  // gives 100. One third is cut to 66. Multiplying 0x60000000 by 200 does not fit in 32 bits, yet
  // three quarters must come out as 150. Nine of four stops at the full 200.
  for (const auto& [done, total, width] : {std::tuple<uint32_t, uint32_t, int>{50, 0, 100},
                                           {1, 3, 66},
                                           {0x60000000, 0x80000000, 150},
                                           {9, 4, 200}}) {
    progress->SetProgress(done, total);
    EXPECT_EQ(progress->GetBar().GetWidth(), width);
  }
}

TEST_F(WidgetsTest, BusyIndicatorPlaysItsSequenceUntilStopped) {
  // The sequence runs downwards through the picture numbers: 1844 is seen first and gives blue 0,
  // and 1839 comes last with 5.
  for (uint32_t frame = 0; frame < 6; ++frame)
    Pictures.Add(1844 - frame, 8, 8, gfx::kBlack | frame);
  auto* busy = Add<CBusyIndicator>(Root, {100, 100, 140, 140});
  busy->SetMode(BusyMode::Slow);
  busy->Run(true);
  // Starts a quarter of a second in, so that the samples fall inside a picture's time and not at a
  // change. Eight samples go past the six pictures and show the sequence starting again.
  Wait(250ms);
  for (uint32_t tick = 0; tick < 8; ++tick) {
    EXPECT_EQ(gfx::BlueOf(Display.Pixel(120, 120)), tick % 6);
    Wait(510ms);
  }
  busy->Run(false);
  EXPECT_EQ(GetAnimationManager().CountRunning(), 0);
}

TEST_F(WidgetsTest, DialTurnsItsNeedleOverItsScale) {
  auto* dial =
      Add<CDialGauge>(Root, {100, 100, 300, 300},
                      {{Property::BackgroundColor, gfx::kWhite}, {Property::EndAngle, 270}});
  Fill(*dial, ValueKind::Unsigned16, ControlValue::OfNumber(600));
  Settle();
  SaveScreenshot("dial_gauge");
  EXPECT_EQ(dial->GetNeedle().GetRotation(), 270);
  EXPECT_TRUE(Shows(u"600"));
  // The three points lie about 76 pixels from the centre at 200, 200. The arc runs clockwise from
  // the right through the bottom and the left to the top, 270 degrees, and leaves the upper right
  // quarter white, where the third point is.
  EXPECT_EQ(Display.Pixel(276, 200) | gfx::kBlack, 0xFFD06515) << "the arc starts at the right";
  EXPECT_EQ(Display.Pixel(200, 124) | gfx::kBlack, 0xFFD06515) << "and ends at the top";
  EXPECT_EQ(Display.Pixel(238, 134) | gfx::kBlack, gfx::kWhite);
}

TEST_F(WidgetsTest, FlingGlidesOnAndAMissedReleaseCostsNoListener) {
  auto* panel = Add<CPanel>(Root, {100, 100, 200, 200});
  // Presses at 150 and drags down to 220 in steps of ten pixels, then releases while still moving,
  // which is what starts a glide.
  const auto flick = [this] {
    MoveTo(150, 150);
    for (int32_t y = 150; y <= 220; y += 10) {
      Report(150, y, PointerButtonState::Left);
      Pass(19);
    }
    Report(150, 220, PointerButtonState::None);
  };
  // Without memory for its trackers the panel stays put, until a later mode finds some.
  Pool.Failures.FailNth(1);
  panel->SetDragMode(DragMode::Kinetic);
  // Makes sure that the memory failure really happened; otherwise a panel that stays put would
  // prove nothing.
  ASSERT_TRUE(Pool.Failures.Fired());
  flick();
  Settle();
  EXPECT_EQ(panel->GetView()->GetY(), 100);

  panel->SetDragMode(DragMode::Kinetic);
  // Counted after the mode is set and before the drag, so the flick has to give back the listener
  // that it uses as well.
  const size_t listeners = GetUiState().PointerListeners.Count();
  flick();
  EXPECT_EQ(panel->GetView()->GetY(), 170);
  // The distance follows from speed squared over twice the slowing: 500 * 500 / (2 * 1400) is
  // about 89.
  Settle();
  // 500 pixels a second, less 1400 in each second.
  EXPECT_NEAR(panel->GetView()->GetY(), 170 + 89, 20);

  panel->OnPointerDown({});
  // A second press without a release in between stands for the missed one. It must reuse the
  // listener of the first, so the count rises by one and not two.
  panel->OnPointerDown({});
  EXPECT_EQ(GetUiState().PointerListeners.Count(), listeners + 1);
  panel->GetView()->RemoveFromParent();
  Pass(2);
  EXPECT_EQ(GetUiState().PointerListeners.Count(), listeners);
}

TEST_F(WidgetsTest, EveryWidgetIsMadeWholeOrNotAtAll) {
  CView* parent = AddView(Page(), {0, 0, 300, 300});
  const Properties properties{{Property::Width, 200}, {Property::Height, 40}};
  int kinds = 0;
  // Tries the codes 1000 to 1030 and then 2000 to 2019.
  for (uint32_t code = 1000; code < 2020; code = code == 1030 ? 2000 : code + 1) {
    const auto type = static_cast<LayoutType>(code);
    // Made once with memory to spare, to learn whether the code names a widget at all. A null
    // inside the block below then means a failed allocation and not an unknown code.
    const CControl* sample = CreateWidget(type, parent);
    if (!sample) continue;
    sample->GetView()->RemoveFromParent();
    ++kinds;

    FailEachAllocation([&] {
      CControl* widget = CreateWidget(type, parent);
      // The parent must be empty before each run for this to hold, which is why the sample and
      // every finished widget are removed. A view left behind by a failed creation would show up
      // here as a child.
      EXPECT_EQ(parent->GetFirstChild() != nullptr, widget != nullptr) << code;
      if (!widget) return;
      // The failure may also strike after creation, so applying properties and filling in the text
      // have to cope with it too.
      widget->ApplyProperties(properties);
      Fill(*widget, ValueKind::Text, ControlValue::OfText(u"Text"));
      widget->GetView()->RemoveFromParent();
    });
    Pass(2);
  }
  // The loop passes over codes that give no widget, so without this count a kind that could no
  // longer be made would go unnoticed.
  EXPECT_EQ(kinds, 31);
}

}  // namespace
