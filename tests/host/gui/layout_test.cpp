// Geometry, hit testing and text layout.
#include "gui/text_element.h"
#include "tests/support/gui_test.h"

namespace {

using LayoutTest = GuiTest;

// The tests build small view trees on the fixture's page and compare the coordinates, hit results
// and painted pixels with worked-out numbers. The geometry tests read positions straight after a
// change, with no settling step between. The text tests get a white element of a given size from
// AddText, and Ink repaints it and returns the box around its pixels. Where a glyph width matters,
// the expectation is measured with the fixture's Font instead of being written down.
TEST_F(LayoutTest, ViewsSizeAlignAndMoveThemselves) {
  CView* parent = AddView(Page(), {100, 0, 400, 50});
  CView* centred = AddView(parent, {0, 0, 101, 10});
  centred->SetHorizontalAlignment(Alignment::Center);
  centred->MarginY = 4;
  centred->SetVerticalAlignment(Alignment::End);
  // The parent spans x 100 to 400, so centring leaves (300 - 101) / 2 = 99 on the left, rounded
  // down. The end alignment keeps the margin: 50 - 10 - 4 = 36.
  EXPECT_EQ(centred->GetBounds(), gfx::IntRect::FromSize(199, 36, 101, 10));
  // Resizing the parent has to realign the child without a call on the child itself: 80 - 10 - 4 =
  // 66.
  parent->SetHeight(80);
  EXPECT_EQ(centred->GetY(), 66);

  CView* fitted = AddView(parent, {0, 0, 10, 10});
  fitted->AutoWidth = true;
  fitted->AutoWidthPadding = 10;
  AddView(fitted, {20, 0, 120, 70});
  AddView(fitted, {0, 0, 80, 5});
  // The furthest right edge of a child, 120, plus the padding of 10 makes the width. The child
  // that ends at 80 does not count, and the height stays 10 although a child is 70 high.
  EXPECT_EQ(fitted->GetBounds(), gfx::IntRect::FromSize(100, 0, 130, 10));

  parent->SetClipChildren(true);
  // The next child's x of 0 is then counted from this sibling's left edge, 199, and not from the
  // parent's, 100.
  parent->ChildOrigin = centred;
  CView* follower = AddView(parent, {0, 0, 10, 10});
  EXPECT_EQ(follower->GetAbsoluteX(), 199);
  follower->KeepInsideClip = true;
  follower->SetWidth(250);
  // From 199 a width of 250 would end at 449, so the view is moved left until it ends at the clip
  // edge.
  EXPECT_EQ(follower->GetBounds().Right, 400);
}

TEST_F(LayoutTest, HitTestsPassOverWhatIsHiddenClippedOrNotEnabled) {
  CView* parent = AddView(Page(), {0, 0, 100, 100});
  CView* lower = AddView(parent, {0, 0, 150, 50});
  CView* upper = AddView(parent, {0, 0, 50, 80});
  lower->PointerEnabled = true;
  // The later sibling lies on top and wins here. With true as the last argument, a child without
  // PointerEnabled is passed over.
  EXPECT_EQ(parent->HitTest(5, 5, false), upper);
  EXPECT_EQ(parent->HitTest(5, 5, true), lower);
  // At y 70 there is just the child that takes no pointer, so the view that was asked answers with
  // itself, although its own PointerEnabled was not set either.
  EXPECT_EQ(parent->HitTest(5, 70, true), parent);
  // The child reaches x 150, beyond its parent's 100, and can be hit there until the parent clips.
  EXPECT_EQ(parent->HitTest(120, 5, true), lower);
  parent->SetClipChildren(true);
  EXPECT_EQ(parent->HitTest(120, 5, true), nullptr);
  lower->SetVisible(false);
  EXPECT_EQ(parent->HitTest(5, 5, true), parent);
}

class TextTest : public GuiTest {
 protected:
  CTextElement& AddText(const gfx::IntRect& bounds, std::u16string_view content) {
    auto* text = CreateElement<CTextElement>(Page());
    text->GetView()->SetPosition(bounds.Left, bounds.Top);
    text->GetView()->SetSize(bounds.Width(), bounds.Height());
    text->GetView()->SetForegroundColor(gfx::kWhite);
    text->SetText(content);
    return *text;
  }

  // The box around the pixels that are painted in an element's view, or around those of one colour.
  gfx::IntRect Ink(const CTextElement& text, std::optional<gfx::Color> color = {}) {
    // Tests change the element's fields directly before they call this, so the view is marked for
    // repainting here. The result is in the view's own coordinates, and empty if no pixel matches.
    text.GetView()->Invalidate();
    Settle();
    const gfx::Bitmap& layer = *text.GetView()->GetLayer();
    gfx::IntRect ink;
    for (int32_t y = 0; y < layer.Height(); ++y) {
      for (int32_t x = 0; x < layer.Width(); ++x) {
        const gfx::Pixel pixel = layer.Row(y)[x];
        // A given colour must match exactly, so pixels of a blended shade are left out.
        if (color ? pixel == *color : pixel != 0) ink = ink.Union({x, y, x + 1, y + 1});
      }
    }
    return ink;
  }

  // Expected widths are measured with this, so it has to stay the font and size that a new element
  // draws with.
  const gfx::Font Font{gfx::FindTypeface(), 18};
};

TEST_F(TextTest, LinesBreakBetweenWordsAndAlwaysAdvance) {
  const struct {
    std::u16string_view Text;
    std::u16string_view Room;
    // Counts UTF-16 units, including what the break swallows: "one two " is 8, three blanks after
    // "one" make 6, and a newline counts. An escape sequence has length but no width: 9 units and
    // "ab " make 12. A surrogate pair stays whole, and a full stop may not start a line, so the
    // character before it moves down too.
    size_t Expected;
  } cases[] = {
      {u"one two three", u"one two t", 8}, {u"one   two", u"one", 6},
      {u"unbreakable", u"unb", 3},         {u"wide", u"", 1},
      {u"a\nb", u"a whole line", 2},       {u"fits exactly", u"fits exactly", 12},
      {u"\x1b[0;31;0mab cd", u"ab c", 12}, {u"\U0001F600\U0001F600", u"", 2},
      {u"a\xD83D", u"a whole line", 2},    {u"ab\x1b[never closed", u"ab", 16},
      {u"OS を起動", u"OS を起", 5},       {u"中文中。", u"中文中", 2},
  };
  for (const auto& [text, room, expected] : cases) {
    EXPECT_EQ(BreakLine(text, Font, Font.MeasureText(room)), expected)
        << testing::PrintToString(std::u16string{text});
  }
  // One pixel beyond "unb" is enough for the "r" to be counted, although it does not fit whole.
  EXPECT_EQ(CountCharsFitting(u"unbreakable", Font, Font.MeasureText(u"unb") + 1), 4U);
}

TEST_F(TextTest, ViewsTakeTheSizeOfTheirText) {
  constexpr int32_t kLine = 22;
  CTextElement& text = AddText({0, 0, Font.MeasureText(u"one two "), 5}, u"");
  CView& view = *text.GetView();
  view.AutoHeight = true;
  text.SetText(u"one two three\nfour\n");
  // The width fits "one two ", so the lines are that, "three" and "four"; the final newline adds
  // no height.
  EXPECT_EQ(view.GetHeight(), 3 * kLine);
  text.MultiLine = false;
  text.SetText(u"one two three");
  EXPECT_EQ(view.GetHeight(), kLine);

  view.AutoSize = true;
  view.SetBorderGlow(true);
  text.PaddingX = 5;
  text.SetText(u"\x1b[0;31;0mone");
  // The padding takes 5 on both sides, and the glow adds 8 to the width and to the height. The
  // sequence adds nothing.
  EXPECT_EQ(view.GetBounds(), (gfx::IntRect{0, 0, Font.MeasureText(u"one") + 18, kLine + 8}));

  // A parent narrower than the text, such as a tab that takes its width from its title, leaves it
  // one line high, as it is drawn.
  auto& wide = *CreateElement<CTextElement>(AddView(Page(), {0, 0, Font.MeasureText(u"one"), 5}));
  wide.GetView()->AutoSize = true;
  wide.SetText(u"one two three");
  EXPECT_EQ(wide.GetView()->GetHeight(), kLine);

  CLabelElement& tooltip = *GetRootElement()->TooltipElement;
  ShowTooltip(u"two\nlines", 140);
  EXPECT_EQ(tooltip.GetView()->GetBounds(), gfx::IntRect::FromSize(512, 416, 140, 2 * 16 + 6));
}

TEST_F(TextTest, AlignedTextKeepsAllItsLines) {
  CTextElement& text = AddText({0, 0, 200, 200}, u"H\nHHHH\nH");
  text.VerticalAlign = Alignment::Start;
  const gfx::IntRect atStart = Ink(text);
  text.VerticalAlign = text.HorizontalAlign = Alignment::End;
  const int32_t room = 200 - Font.MeasureText(u"HHHH");
  // The box is as wide as the longest line, so it moves by that line's free room; downwards it
  // moves by 200 - 66 = 134.
  EXPECT_EQ(Ink(text), atStart.Offset(room, 200 - 3 * 22));
}

TEST_F(TextTest, OnlyAFullSequenceSelectsAColour) {
  constexpr gfx::Color kSequenceRed = 0xFFFF0037;
  for (const auto* content :
       {u"HH\x1b[0;31;0mHH", u"HH\\x1b[0;31;0mHH", u"HH\x1b[0;31;0m\x1b[mHH"}) {
    CTextElement& text = AddText({0, 0, 200, 60}, content);
    text.TextSize = 40;
    EXPECT_LT(Ink(text, gfx::kWhite).Right, Ink(text, kSequenceRed).Left);
  }
  for (const auto* content : {u"HH\x1b[31mHH", u"HH\x1b[0;31;0;0;0;0mHH"}) {
    const CTextElement& text = AddText({0, 0, 200, 60}, content);
    // The elements lie over each other on the page, but Ink reads a view's own layer, so they do
    // not mix. A sequence with too few or too many numbers is not drawn and changes no colour.
    EXPECT_EQ(Ink(text), Ink(AddText({0, 0, 200, 60}, u"HHHH")));
    EXPECT_TRUE(Ink(text, kSequenceRed).IsEmpty());
  }
}

TEST_F(TextTest, TheCaretStandsAtItsPosition) {
  CTextElement& text = AddText({0, 0, 200, 100}, u"");
  text.VerticalAlign = Alignment::Start;
  text.ShowCaret = true;
  const gfx::IntRect caret = Ink(text);
  EXPECT_EQ(caret.Width(), 1);

  text.SetText(u"   \n");  // no ink of its own
  text.CaretPosition = 2;
  EXPECT_NEAR(Ink(text).Left, Font.MeasureText(u"  "), 1);
  // The text has 4 units, so 4 is its end, on the second line, and 999 is held to the same place.
  for (const uint16_t position : {4, 999}) {
    text.CaretPosition = position;
    EXPECT_EQ(Ink(text), caret.Offset(0, 22));
  }

  // Without text the caret ends at the first baseline inside the padding, however it is aligned.
  text.SetText(u"");
  text.VerticalAlign = text.HorizontalAlign = Alignment::Center;
  text.PaddingX = 4;
  text.PaddingY = 6;
  EXPECT_EQ(Ink(text), caret.Offset(4, 6));
}

}  // namespace
