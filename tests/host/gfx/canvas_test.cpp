/*
 * Draws into small bitmaps in memory and checks the pixels, either against a second way of
 * reaching the same picture or against values worked out by hand. DrawEverything is the shared
 * load: tiling, absurd coordinates and failing allocations each put it under a different strain.
 * Filled and Noise supply the bitmaps, and Compare and InkOf reduce them to numbers that can be
 * checked.
 */
#include "gfx/canvas.h"

#include <limits>

#include "gfx/blur.h"
#include "tests/host/gfx/picture_helpers.h"
#include "tests/support/firmware_test.h"

namespace gfx {
namespace {

using CanvasTest = FirmwareTest;

constexpr ColorMatrix kSwapRedAndBlue{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};

// One of everything, placed by `at` and sized by `size`.
void DrawEverything(Canvas& canvas, const Bitmap& picture, float at, float size) {
  const Rect box{at, at, at + size, at + size};
  const Font font{FindTypeface(), 18};
  const Blur glow{6, BlurStyle::Outer};
  canvas.DrawRoundRect(box, 8, {.Color = 0x80FF8000, .AntiAlias = true, .Blur = glow});
  canvas.DrawRoundRect(box, 8, {.Style = PaintStyle::Stroke, .StrokeWidth = 2, .AntiAlias = true});
  canvas.DrawRect(box, {.Gradient = RadialGradient{{at, at}, size, kWhite, kTransparent}});
  canvas.DrawLine({at, 0}, {at + size, size}, {.Color = 0x800000FF});
  canvas.DrawText(u"Glow", {at, at + 20}, font, {.Blur = Blur{2}});
  canvas.DrawBitmapRect(picture, picture.Bounds(), box, {.Filter = &kSwapRedAndBlue});

  const auto saved = canvas.Save();
  canvas.Rotate(size, {at, at});
  canvas.ClipRect(box);
  canvas.DrawBitmapRect(picture, picture.Bounds(), box, {.Alpha = 128});
  canvas.DrawText(u"Turned", {at, at + 20}, font, {.Color = kWhite, .Blur = Blur{1}});
}

TEST_F(CanvasTest, DrawingTileByTileGivesThePixelsOfDrawingAtOnce) {
  const Bitmap picture = Noise(20, 20, 1);
  Bitmap whole = Filled(100, 100, 0xFF203040);
  Bitmap tiled = Filled(100, 100, 0xFF203040);
  Canvas wholeCanvas{whole};
  DrawEverything(wholeCanvas, picture, 22, 55);

  Canvas canvas{tiled};
  // Neither 23 nor 17 divides 100, so tile edges cut through the shapes at uneven places, and the
  // last column, 85 to 102, hangs over the bitmap.
  for (int32_t y = 0; y < 100; y += 23) {
    for (int32_t x = 0; x < 100; x += 17) {
      // The saved state ends with the iteration. Without it the clips would add up, and everything
      // after the first tile would be cut away.
      const auto saved = canvas.Save();
      canvas.ClipRect(ToRect(IntRect::FromSize(x, y, 17, 23)));
      DrawEverything(canvas, picture, 22, 55);
    }
  }
  EXPECT_EQ(Compare(whole, tiled).Worst, 0);
}

TEST_F(CanvasTest, AbsurdGeometryStaysInsideTheClip) {
  const Bitmap picture = Noise(4, 4, 2);
  Bitmap bitmap = Filled(40, 40);
  Canvas canvas{bitmap};
  canvas.ClipRect({10, 10, 30, 30});
  constexpr float kValues[] = {0, 15, -5e4F, 1e5F, 1e30F, std::numeric_limits<float>::quiet_NaN()};
  for (const float at : kValues) {
    for (const float size : kValues) DrawEverything(canvas, picture, at, size);
  }
  // Equality asks for two things: no pixel outside the clip was touched, and the drawings together
  // still reached all four sides of it.
  EXPECT_EQ(InkOf(bitmap), (IntRect{10, 10, 30, 30}));
}

TEST_F(CanvasTest, SurvivesEveryFailedAllocation) {
  const Bitmap picture = Noise(4, 4, 3);
  Bitmap bitmap = Filled(60, 60);
  FailEachAllocation([&] {
    Canvas canvas{bitmap};
    DrawEverything(canvas, picture, 10, 30);
    ReleaseFonts();
  });
}

TEST_F(CanvasTest, SharpLinesLandOnWholePixels) {
  const struct {
    Point From, To;
    float Width;
    IntRect Ink;
  } kLines[] = {{{0, 6}, {20, 6}, 0, {0, 6, 20, 7}},
                {{19, 0}, {19, 7}, 0, {19, 0, 20, 7}},
                {{0, 3}, {20, 3}, 7, {0, 0, 20, 7}},
                {{10, 2}, {10, 5}, 4, {8, 2, 12, 5}}};
  for (const auto& line : kLines) {
    Bitmap bitmap = Filled(30, 10);
    Canvas{bitmap}.DrawLine(line.From, line.To, {.Color = kWhite, .StrokeWidth = line.Width});
    EXPECT_EQ(InkOf(bitmap), line.Ink);
    EXPECT_EQ(std::ranges::count(bitmap.Pixels(), kWhite), line.Ink.Width() * line.Ink.Height());
  }
}

TEST_F(CanvasTest, ColorMatrixWorksOnStraightColors) {
  // Red 0 becomes 255 - 0 = 255, and blue 0x80 times 3 is 384, held at 255. On premultiplied
  // values the blue would be 64 * 3 = 192 instead.
  const ColorMatrix invertRed{-1, 0, 0, 0, 255, 0, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0};
  Bitmap bitmap = Filled(1, 1);
  Canvas{bitmap}.DrawBitmap(Filled(1, 1, 0x8000FF80), 0, 0, {.Filter = &invertRed});
  EXPECT_EQ(bitmap.Row(0)[0], Premultiply(0x80FFFFFF));
}

TEST_F(CanvasTest, GlowFromItsCornersEqualsTheBlurOfTheWholeShape) {
  const Rect box{20, 20, 180, 100};
  for (const BlurStyle style : {BlurStyle::Normal, BlurStyle::Outer}) {
    const Paint paint{.AntiAlias = true, .Blur = Blur{8, style}};
    Bitmap fromCorners = Filled(200, 120);
    Canvas{fromCorners}.DrawRoundRect(box, 5, paint);

    // Half a turn maps the box onto itself, but takes the general path.
    Bitmap whole = Filled(200, 120);
    Canvas canvas{whole};
    canvas.Rotate(180, {100, 60});
    canvas.DrawRoundRect(box, 5, paint);

    EXPECT_LE(Compare(fromCorners, whole).Worst, 2);
    EXPECT_EQ(fromCorners.Row(60)[100], style == BlurStyle::Outer ? kTransparent : kBlack);
    // Pixel 19 is the first one outside the edge at 20, so it gets a little under half of 255.
    // Pixel 11 ends 8 pixels from the edge, where the blur stops.
    EXPECT_NEAR(AlphaOf(fromCorners.Row(60)[19]), 112, 16);
    EXPECT_EQ(fromCorners.Row(60)[11], kTransparent);
  }
}

TEST_F(CanvasTest, BackdropBlurIsAnExactBoxAverage) {
  Bitmap bitmap = Filled(100, 5);
  Canvas{bitmap}.DrawRect({40, 0, 61, 5}, {.Color = kWhite});
  BlurBitmap(bitmap, 10);
  // The window is 2 * 10 + 1 = 21 columns, as wide as the white bar at 40 to 60. At x = 40 it
  // holds 11 white columns, 255 * 11 / 21 = 133 rounded down, and at x = 30 a single one, which
  // gives 12.
  for (const auto& [x, level] : {std::pair{50, 255}, {40, 133}, {60, 133}, {30, 12}, {29, 0}}) {
    EXPECT_EQ(bitmap.Row(0)[x], Argb(255, level, level, level)) << x;
  }
}

TEST_F(CanvasTest, BitmapsOfImpossibleSizesAreRefused) {
  // 65536 x 65536 is 2^32 pixels, which wraps to 0 in 32 bits. 16384 x 16384 overflows nothing,
  // with 2^28 pixels of 4 bytes, and is refused for its size alone.
  for (const auto& [width, height] :
       {std::pair{0, 5}, {5, -1}, {65536, 65536}, {16384, 16384}, {INT32_MAX, 2}}) {
    EXPECT_FALSE(Bitmap::Create(width, height)) << width << " x " << height;
  }
}

}  // namespace
}  // namespace gfx
