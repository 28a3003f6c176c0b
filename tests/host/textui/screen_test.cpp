/*
 * Checks the screen image, the flush that carries it to the console, and the text layout, covers
 * and field parsing built around them. Drawing changes only the image; a flush compares it with
 * what the console already shows and writes the difference. Most tests therefore draw, call Flush,
 * and look at the characters it wrote or at the console's cells. SetUp fixes the size and flushes
 * a cleared screen, so each of these tests starts with both sides alike.
 */
#include "textui/screen.h"

#include <random>

#include "platform/calendar.h"
#include "tests/support/driver_test.h"
#include "textui/drawing.h"
#include "textui/field_values.h"
#include "textui/screen_cover.h"
#include "textui/text_layout.h"

namespace {

class ScreenTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    SetScreenLayout(25, 80);
    ClearScreen();
    FlushScreenBuffer();
  }

  // What a flush of the whole screen writes.
  std::u16string Flush() {
    // Emptied first, so that the result holds this flush alone. Marking everything dirty makes the
    // flush look at every cell, yet it should write only those that differ.
    Console.Transcript.clear();
    MarkScreenDirty();
    FlushScreenBuffer();
    return Console.Transcript;
  }
};

TEST_F(ScreenTest, ConsoleEqualsTheImageAfterAnyDrawing) {
  // The default seed is kept, so a failing round comes back on the next run.
  std::minstd_rand random;
  const auto below = [&](size_t limit) { return random() % limit; };
  for (int round = 0; round < 300; ++round) {
    const auto attribute = static_cast<uint8_t>(below(3) == 0 ? below(0x80) : 7);
    // Columns, rows and widths run past the 80 by 25 screen on purpose, so clipping is tried too.
    const CellRect area = {below(90), below(28), below(90), below(6)};
    if (round % 3 == 0) FillBoxWithFrame(area, attribute, true, below(2) == 0);
    WriteTextAt(below(90), below(28), std::u16string(below(30), u'a' + below(26)), attribute);
    if (round % 50 == 0) ClearConsole();
    Flush();

    // The last cell is never written.
    for (size_t cell = 0; cell < 25 * 80 - 1; ++cell) {
      const auto shown = Console.At(cell % 80, cell / 80);
      ASSERT_EQ((TextCell{shown.Character, shown.Attribute}), ScreenRow(cell / 80)[cell % 80])
          << "round " << round << ", cell " << cell;
    }
    // With all cells dirty but none changed, a second flush must write nothing.
    ASSERT_EQ(Flush(), u"");
  }
}

TEST_F(ScreenTest, FlushWritesLittleMoreThanWhatChanged) {
  WriteTextAt(5, 2, u"ab", 0x1F);
  // Near the left edge the unchanged blanks are written along with the text; at column 30 only the
  // x is.
  EXPECT_EQ(Flush(), u"     ab");
  WriteTextAt(30, 3, u"x");
  EXPECT_EQ(Flush(), u"x");
  WriteTextAt(3, 4, u"y");
  EXPECT_EQ(Flush(), u"   y");
  // The second z falls on the last cell of the screen, which is left out.
  WriteTextAt(78, 24, u"zz");
  EXPECT_EQ(Flush(), u"z");
}

TEST_F(ScreenTest, FirstRunInBlackSetsItsAttribute) {
  // Attribute 0 is a real colour, black on black, and must reach the console like any other.
  FillScreenArea({0, 0, 4, 1}, 0);
  Flush();
  EXPECT_EQ(Console.At(0, 0).Attribute, 0);
}

TEST_F(ScreenTest, NoHalfOfAWideGlyphIsLeftStanding) {
  WriteTextAt(40, 1, u"中文");
  // U+FFF1 and U+FFF0 switch the console to wide and to narrow glyphs. The a then replaces the
  // left half of the first glyph, so column 41 needs a blank as well.
  EXPECT_EQ(Flush(), u"\uFFF1中文\uFFF0");
  WriteTextAt(40, 1, u"a");
  EXPECT_EQ(Flush(), u"a ");
  // Covers columns 41 and 42. The second of these was the left half of 文, so its right half at 43
  // must be blanked.
  WriteTextAt(41, 1, u"字");
  EXPECT_EQ(Flush(), u"\uFFF1字\uFFF0 ");
}

TEST_F(ScreenTest, AFillCutsAWideGlyphOnItsLeftButKeepsWhatWasDrawnThereSince) {
  WriteTextAt(40, 1, u"中");
  Flush();
  // The fill hits only the right half at column 41, and the half left at 40 becomes a blank.
  FillScreenArea({41, 1, 3, 1}, 7);
  EXPECT_EQ(ScreenRow(1)[40].Character, u' ');
  WriteTextAt(40, 1, u"中");
  Flush();
  WriteTextAt(40, 1, u"a");
  // This time column 40 already holds an a in the image. The fill must go by that and not by the
  // glyph still on the console, or it would wipe the a.
  FillScreenArea({41, 1, 3, 1}, 7);
  EXPECT_EQ(ScreenRow(1)[40].Character, u'a') << "the console still shows the glyph";
  EXPECT_EQ(Flush(), u"a ");
}

TEST_F(ScreenTest, ColorSequencesStartFromTheTextsOwnAttribute) {
  // Each sequence starts again from 0x2F: the one before b changes just the background, giving
  // 0x1F, and the one before d just drops the bright bit, giving 0x27 whatever c had. A field of
  // 400 isn't accepted, so that sequence is drawn as text with a blank for its escape.
  WriteTextAt(0, 0, u"a\x1b[;44;mb\x1b[1;31;40mc\x1b[0;;md\x1b[31me\x1b[mf\x1b[1;31;400m", 0x2F);
  const TextCell expected[] = {{u'a', 0x2F}, {u'b', 0x1F}, {u'c', 0x0C}, {u'd', 0x27},
                               {u'e', 0x0F}, {u'f', 0x2F}, {u' ', 0x2F}, {u'[', 0x2F}};
  EXPECT_TRUE(std::ranges::equal(ScreenRow(0).first(8), expected));
  // The second sequence spells its escape out as a backslash and x1b; both forms are removed.
  EXPECT_EQ(StripColorSequences(u"a\x1b[1;31;40mb\\x1b[;45;mc").view(), u"abc");
}

TEST_F(ScreenTest, WrapsAtBlanksAndCarriesColor) {
  // Widths count cells, two for a wide glyph and none for a colour sequence, which is repeated on
  // the next line. A full stop may not begin a line: at width 8 the four glyphs fit, but the last
  // one moves down with it. A width too small for a glyph still takes one per line.
  const struct {
    std::u16string_view Text;
    size_t Width;
    std::u16string_view Wrapped;
  } cases[] = {
      {u"one two three", 7, u"one\ntwo\nthree\n"},
      {u"abcdefgh", 3, u"abc\ndef\ngh\n"},
      {u"a\r\nb\rc\n\nd", 9, u"a\nb\nc\n\nd\n"},
      {u"a\x1b[;32;mbc de", 4, u"a\x1b[;32;mbc\n\x1b[;32;mde\n"},
      {u"中文", 1, u"中\n文\n"},
      {u"OS を起動します。", 10, u"OS を起動\nします。\n"},
      {u"中文中文。", 8, u"中文中\n文。\n"},
      {u"암호 입력", 8, u"암호\n입력\n"},
      {u"ab", 0, u"a\nb\n"},
      {u"", 5, u""},
  };
  for (const auto& [text, width, expected] : cases) {
    const WrappedText wrapped = WrapText(text, width);
    EXPECT_EQ(wrapped.Text.view(), expected);
    EXPECT_EQ(wrapped.LineCount, std::ranges::count(expected, u'\n'));
  }
  // The sequence is repeated on all 1500 lines, so the result grows far beyond the input.
  EXPECT_EQ(WrapText(u"\x1b[1;31;40m" + std::u16string(3000, u'x'), 2).LineCount, 1500);
}

TEST_F(ScreenTest, AlignsAndCuts) {
  // The text goes between column 10 and column 20, the latter excluded. Centred, abc has 7 spare
  // cells, 3 of them on its left, and starts at 13; flush right it starts at 17.
  WriteAlignedTextAt(10, 20, 0, TextAlignment::Center, u"abc");
  WriteAlignedTextAt(10, 20, 1, TextAlignment::Center, u"0123456789AB");
  WriteAlignedTextAt(10, 20, 2, TextAlignment::Right, u"abc");
  Flush();
  EXPECT_EQ(Console.Row(0), std::u16string(13, u' ') + u"abc");
  EXPECT_EQ(Console.Row(1), std::u16string(10, u' ') + u"0123456789");
  EXPECT_EQ(Console.Row(2), std::u16string(17, u' ') + u"abc");
  // The dots take three of the six cells, and only one wide glyph fits in the rest.
  EXPECT_EQ(Ellipsized(u"中文字符", 6).view(), u"中...");
  EXPECT_EQ(Ellipsized(u"abcd", 2).view(), u"..");
}

TEST_F(ScreenTest, CoversMayBeRemovedInAnyOrder) {
  WriteTextAt(0, 0, u"........");
  ScreenCover lower;
  ScreenCover upper;
  ASSERT_TRUE(lower.Place({1, 0, 4, 1}));
  WriteTextAt(1, 0, u"LLLL");
  ASSERT_TRUE(upper.Place({3, 0, 4, 1}));
  WriteTextAt(3, 0, u"UUUU");
  Flush();

  // Columns 3 and 4 lie under both covers. Upper saved an L for each, and must now get the dots
  // from below instead, or its own removal would bring the letters back.
  lower.Remove();
  EXPECT_EQ(Console.Row(0), u"...UUUU.");
  upper.Remove();
  EXPECT_EQ(Console.Row(0), u"........");
}

TEST(FieldValues, ParsesLeadingDigitsAndFindsWeekdays) {
  EXPECT_EQ(ParseNumber(u"1a", NumberBase::Hexadecimal), 26);
  EXPECT_EQ(ParseNumber(u"12a", NumberBase::Decimal), 12);
  // A minus sign is no digit in plain decimal, so parsing stops at once with 0.
  EXPECT_EQ(ParseNumber(u"-12", NumberBase::Decimal), 0);
  EXPECT_EQ(static_cast<int64_t>(ParseNumber(u"-12", NumberBase::SignedDecimal)), -12);

  using namespace std::chrono;
  // The range takes in 1900 and 2100, which are not leap years, and 2000, which is.
  for (sys_days day = 1899y / 12 / 1; day < 2101y / 4 / 1; day += days{1}) {
    const year_month_day date{day};
    ASSERT_EQ(GetDayOfWeek(int{date.year()}, unsigned{date.month()}, unsigned{date.day()}),
              weekday{day}.c_encoding());
  }
}

}  // namespace
