// The outlines of the framed surfaces and fields: of the start page's cards, of a popup's card and
// of an edit box, at rest and with the focus.
#include <gmock/gmock.h>

#include "gfx/color.h"
#include "setupapp/display.h"
#include "setupapp/pages/start_page.h"
#include "tests/support/setup_test.h"

namespace {

// How much lighter, as the sum of its channels, a line is than what lies to both sides of it.
constexpr int kLighter = 24;

class OutlineTest : public SetupTest {
 protected:
  // The view that frames a text: the nearest above it whose control draws a border around a fill.
  static const CView& FrameAround(std::u16string_view text) {
    const CView* view = TextView(text).GetParent();
    while (view->GetParent() &&
           !(view->GetController() && view->GetDrawBorder() && view->GetFillBackground())) {
      view = view->GetParent();
    }
    return *view;
  }

  static int32_t MiddleOf(const CView& view) {
    return view.GetBounds().Top + view.GetBounds().Height() / 2;
  }

  int Lightness(int32_t x, int32_t y) const {
    const gfx::Color pixel = Display.Pixel(x, y);
    return gfx::RedOf(pixel) + gfx::GreenOf(pixel) + gfx::BlueOf(pixel);
  }

  // The left edge of the frame, half-way down, beside the ground outside and the fill inside.
  void ExpectOutline(const CView& frame) {
    const gfx::IntRect bounds = frame.GetBounds();
    const int32_t y = MiddleOf(frame);
    const int edge = Lightness(bounds.Left, y);
    EXPECT_GE(edge, Lightness(bounds.Left - 1, y) + kLighter) << "outside, at y " << y;
    EXPECT_GE(edge, Lightness(bounds.Left + 2, y) + kLighter) << "inside, at y " << y;
  }
};

TEST_F(OutlineTest, CardsPopupsAndEditBoxesShowTheirOutlines) {
  EnterSetup();
  ASSERT_EQ(gCurrentPage.get(), gVyPage.get());
  SaveScreenshot("outline_start");
  for (const auto* title : {u"Information", u"DRAM Status", u"Boot Priority"}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string{title}));
    ExpectOutline(FrameAround(title));
  }

  Press(SCAN_F10);
  SaveScreenshot("outline_save");
  ExpectOutline(FrameAround(u"Save & reset"));
  Press(SCAN_ESC);

  Press(SCAN_F7);
  for (int tab = 0; tab < 8 && !PageShows(u"Start-up Delay (s)"); ++tab) Press(SCAN_RIGHT);
  const CView& box = FrameAround(u"3");
  {
    SCOPED_TRACE("an edit box");
    ExpectOutline(box);
  }
  FocusOn(u"Start-up Delay (s)");
  SaveScreenshot("outline_edit_box");
  SCOPED_TRACE("a focused edit box");
  ExpectOutline(box);
}

// "Switch all" lays the card out anew under the pointer, which must not give it the look of a
// button that the pointer is on.
TEST_F(OutlineTest, ACardKeepsItsColoursUnderThePointer) {
  EnterSetup();
  const CView& card = FrameAround(u"Boot Priority");
  const auto edge = [&] {
    const int32_t left = card.GetBounds().Left;
    return std::vector{Display.Pixel(left, MiddleOf(card)),
                       Display.Pixel(left + 2, MiddleOf(card))};
  };
  const auto atRest = edge();
  ClickOn(u"Switch all");
  ASSERT_TRUE(card.GetBounds().Contains(Pointer.X, Pointer.Y));
  SaveScreenshot("outline_boot_card_expanded");
  EXPECT_EQ(edge(), atRest);
}

}  // namespace
