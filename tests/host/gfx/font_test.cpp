/*
 * Checks font lookup, text metrics, the glyph cache and the splitting of UTF-16 text. Lookup is
 * tried before and after fonts are registered, as the fallback changes with the first one. Written
 * renders a string in white on a clear bitmap, so that tests can measure its ink or compare two
 * renderings.
 */
#include "gfx/font.h"

#include <string>

#include "gfx/canvas.h"
#include "gfx/upcalls.h"
#include "tests/host/gfx/picture_helpers.h"
#include "tests/support/firmware_test.h"

namespace gfx {
namespace {

using FontTest = FirmwareTest;

Bitmap Written(std::u16string_view text, int32_t size, float degrees = 0) {
  Bitmap bitmap = Filled(200, 200);
  Canvas canvas{bitmap};
  canvas.Rotate(degrees, {100, 100});
  canvas.DrawText(text, {20, 60}, {FindTypeface(), size}, {.Color = kWhite});
  return bitmap;
}

TEST_F(FontTest, RegistryFallsBackToTheFirstFontThenToTheBuiltInOne) {
  const EFI_GUID first{1, 0, 0, {}};
  const EFI_GUID second{2, 0, 0, {}};
  const EFI_GUID unknown{3, 0, 0, {}};
  Typeface* builtIn = FindTypeface(&first);
  ASSERT_NE(builtIn, nullptr);

  // A refused font must leave no entry behind: the same GUID still falls back to the first font
  // below and can be registered later, though only once.
  EXPECT_FALSE(RegisterFont(unknown, BuiltInFontData().first(100)));
  ASSERT_TRUE(RegisterFont(first, BuiltInFontData()));
  ASSERT_TRUE(RegisterFont(second, BuiltInFontData()));
  EXPECT_NE(FindTypeface(&first), builtIn);
  EXPECT_NE(FindTypeface(&second), FindTypeface(&first));
  EXPECT_EQ(FindTypeface(&unknown), FindTypeface(&first));
  EXPECT_EQ(FindTypeface(), FindTypeface(&first));

  EXPECT_TRUE(RegisterFont(unknown, BuiltInFontData()));
  EXPECT_FALSE(RegisterFont(unknown, BuiltInFontData()));
}

TEST_F(FontTest, TextFillsTheBoxThatItsMetricsPromise) {
  const Font font{FindTypeface(), 24};
  const IntRect ink = InkOf(Written(u"Highway", font.Size));
  EXPECT_NEAR(ink.Left, 20, 3);
  EXPECT_NEAR(ink.Right, 20 + font.MeasureText(u"Highway"), 2);
  EXPECT_NEAR(ink.Top, 60 + font.Metrics().Ascent + 2, 3);
  EXPECT_NEAR(ink.Bottom, 60 + font.Metrics().Descent, 2);
}

TEST_F(FontTest, TurnedTextIsTheUprightTextTurned) {
  Bitmap turned = Written(u"Gauge 900", 20, 180);
  // Half a turn about the centre sends pixel (x, y) to (199 - x, 199 - y), which is the pixel
  // array read backwards.
  std::ranges::reverse(turned.Pixels());
  EXPECT_LE(Compare(turned, Written(u"Gauge 900", 20)).Mean, 1);
}

TEST_F(FontTest, CacheStaysBoundedAndCorrect) {
  const Bitmap before = Written(u"Wq", 20);
  size_t mostBlocks = 0;
  // 400 sizes pass through, so even one block kept per size would reach the limit below.
  for (int32_t size = 200; size < 600; ++size) {
    EXPECT_GT((Font{FindTypeface(), size}.MeasureText(u"Wq")), size);
    mostBlocks = std::max(mostBlocks, Pool.LiveBlocks());
  }
  EXPECT_LT(mostBlocks, 400);
  EXPECT_EQ(Compare(before, Written(u"Wq", 20)).Worst, 0);
}

TEST_F(FontTest, OnlyAWholeSurrogatePairIsOneCharacter) {
  std::u16string_view text = u"\xD83D\xDE00\xD83D!\xDE00\xD83D";
  std::u32string characters;
  while (!text.empty()) characters += TakeCharacter(text);
  // 0xD83D before the exclamation mark and at the end of the text, and 0xDE00 without a first
  // half, each come out as they are.
  EXPECT_EQ(characters, (std::u32string{0x1F600, 0xD83D, U'!', 0xDE00, 0xD83D}));
}

}  // namespace
}  // namespace gfx
