// Draws the same scenes with the kit and with cairo.
#include <functional>

#include "gfx/canvas.h"
#include "tests/host/gfx/picture_helpers.h"
#include "tests/support/cairo_canvas.h"
#include "tests/support/firmware_test.h"

namespace gfx {
namespace {

constexpr int32_t kSide = 120;
// The first byte is alpha, 0xC0 of 0xFF or about three quarters, so blending is compared along
// with shape.
constexpr Color kInk = 0xC01CECFE;
constexpr Paint kFill{.Color = kInk, .AntiAlias = true};
// Edges between whole pixels give partly covered pixels, which is where anti-aliasing can differ.
constexpr Rect kBox{10.25F, 20.5F, 105, 90.75F};
constexpr Point kCenter{60, 60};
constexpr Point kStar[] = {{60, 5}, {75, 45}, {115, 50}, {80, 75}, {95, 115}, {50, 85}, {8, 60}};

constexpr Paint Stroke(float width) {
  return {.Color = kInk, .Style = PaintStyle::Stroke, .StrokeWidth = width, .AntiAlias = true};
}

// Cairo turns about the origin and in radians, so the centre is moved there and back. It must run
// before a path is traced, since it affects only the points added afterwards.
void Rotate(cairo_t* c, double degrees) {
  cairo_translate(c, kCenter.X, kCenter.Y);
  cairo_rotate(c, degrees * std::numbers::pi / 180);
  cairo_translate(c, -kCenter.X, -kCenter.Y);
}

void StrokePath(cairo_t* c, double width) {
  cairo_set_line_width(c, width);
  cairo_stroke(c);
}

class CairoComparison : public FirmwareTest {
 protected:
  // The two sample edges differently, so single pixels may differ a good deal more than the mean.
  static void Expect(const char* scene, Difference limit, const std::function<void(Canvas&)>& ours,
                     const std::function<void(cairo_t*)>& theirs) {
    SCOPED_TRACE(scene);
    Bitmap actual = Filled(kSide, kSide);
    Bitmap expected = Filled(kSide, kSide);
    Canvas canvas{actual};
    ours(canvas);
    // The cairo canvas is a temporary and is gone at the end of this statement, before the pixels
    // are compared.
    theirs(CairoCanvasOn(expected, kInk).get());

    // Two blank pictures would agree perfectly, so the reference must have ink.
    ASSERT_FALSE(InkOf(expected).IsEmpty());
    const Difference difference = Compare(actual, expected);
    EXPECT_LE(difference.Worst, limit.Worst);
    EXPECT_LE(difference.Mean, limit.Mean);
  }
};

TEST_F(CairoComparison, RoundRectsAgree) {
  for (const float radius : {0.F, 5.F, 30.F}) {
    // The last angle is negative and goes beyond a half turn.
    for (const float degrees : {0.F, 33.F, -200.F}) {
      SCOPED_TRACE(testing::Message() << "radius " << radius << " at " << degrees);
      const auto draw = [&](const Paint& paint) {
        return [=](Canvas& canvas) {
          canvas.Rotate(degrees, kCenter);
          canvas.DrawRoundRect(kBox, radius, paint);
        };
      };
      const auto trace = [&](cairo_t* c) {
        Rotate(c, degrees);
        TraceRoundRect(c, kBox, radius);
      };
      // Filling uses up the path, so it is traced again for the stroke below.
      Expect("fill", {40, 1}, draw(kFill), [&](cairo_t* c) { trace(c), cairo_fill(c); });
      Expect("stroke", {40, 6}, draw(Stroke(3)), [&](cairo_t* c) { trace(c), StrokePath(c, 3); });
    }
  }
}

TEST_F(CairoComparison, ScaledPolylineAgrees) {
  Expect(
      "polyline", {24, 4},
      [](Canvas& canvas) {
        // Set before drawing, the scale squeezes the pen too: a horizontal line of width 2 comes
        // out 1.5 high. Cairo does the same, as its scale still holds when it strokes.
        canvas.Scale(1, 0.75F);
        canvas.DrawPolyline(kStar, Stroke(2));
      },
      [](cairo_t* c) {
        cairo_scale(c, 1, 0.75);
        // Each segment is stroked on its own, so the translucent ends blend twice where they meet.
        // As one path, cairo would join them and cover each pixel once.
        for (size_t i = 1; i < std::size(kStar); ++i) {
          cairo_move_to(c, kStar[i - 1].X, kStar[i - 1].Y);
          cairo_line_to(c, kStar[i].X, kStar[i].Y);
          StrokePath(c, 2);
        }
      });
}

TEST_F(CairoComparison, NestedClipsAgree) {
  Expect(
      "clips", {48, 1},
      [](Canvas& canvas) {
        canvas.ClipPolygon(kStar);
        canvas.Rotate(20, kCenter);
        // The clip is given by its edges, while cairo wants width and height: 110 - 30 = 80 and
        // 100 - 30 = 70. Only this second clip is turned, as the star was set before the rotation.
        canvas.ClipRect({30, 30, 110, 100});
        canvas.DrawColor(kInk);
      },
      [](cairo_t* c) {
        // Without a current point, the first cairo_line_to acts as a move, and cairo_clip closes
        // the outline.
        for (const Point corner : kStar) cairo_line_to(c, corner.X, corner.Y);
        cairo_clip(c);
        Rotate(c, 20);
        cairo_rectangle(c, 30, 30, 80, 70);
        cairo_clip(c);
        cairo_paint(c);
      });
}

TEST_F(CairoComparison, RadialGradientAgrees) {
  Expect(
      "gradient", {4, 1.5},
      [](Canvas& canvas) {
        canvas.DrawRect({0, 0, kSide, kSide},
                        {.Gradient = RadialGradient{{40, 50}, 60, 0xFFFF0000, 0x330000FF}});
      },
      [](cairo_t* c) {
        cairo_pattern_t* gradient = cairo_pattern_create_radial(40, 50, 0, 40, 50, 60);
        cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 0, 0, 1);
        // Alpha 0x33 is 51 of 255, exactly 0.2.
        cairo_pattern_add_color_stop_rgba(gradient, 1, 0, 0, 1, 0.2);
        cairo_set_source(c, gradient);
        cairo_paint(c);
        cairo_pattern_destroy(gradient);
      });
}

TEST_F(CairoComparison, BitmapsAgree) {
  Bitmap picture = Noise(41, 30, 1);
  const CairoSurface surface = CairoSurfaceOn(picture);
  const auto paint = [&](cairo_t* c, double x, double y, cairo_extend_t extend, double alpha) {
    // This makes a new source pattern with default settings, so filter and extend have to be set
    // after it every time.
    cairo_set_source_surface(c, surface.get(), x, y);
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(c), extend);
    cairo_paint_with_alpha(c, alpha);
  };

  // Odd offsets and widths reach both the wide loops and their tails.
  Expect(
      "overlapping", {0, 0},
      [&](Canvas& canvas) {
        canvas.DrawBitmap(picture, -3, 5);
        canvas.DrawBitmap(picture, 7, 11);
        // 51 / 255 is the 0.2 passed to cairo below. Unscaled copies at whole pixels need no
        // sampling, so not a single step of difference is allowed.
        canvas.DrawBitmap(picture, 20, 16, {.Alpha = 51});
      },
      [&](cairo_t* c) {
        paint(c, -3, 5, CAIRO_EXTEND_NONE, 1);
        paint(c, 7, 11, CAIRO_EXTEND_NONE, 1);
        paint(c, 20, 16, CAIRO_EXTEND_NONE, 0.2);
      });
  Expect(
      "stretched", {5, 2},
      [&](Canvas& canvas) {
        canvas.DrawBitmapRect(picture, picture.Bounds(), {0, 0, kSide, kSide});
      },
      [&](cairo_t* c) {
        // The points make these divisions fractional; whole numbers would give 120 / 41 = 2.
        // Padding repeats the edge pixels, where cairo would otherwise blend the border with
        // transparency.
        cairo_scale(c, kSide / 41., kSide / 30.);
        paint(c, 0, 0, CAIRO_EXTEND_PAD, 1);
      });
  Expect(
      "rotated", {5, 2},
      [&](Canvas& canvas) {
        canvas.Rotate(130, kCenter);
        canvas.DrawBitmap(picture, 50, 40);
      },
      [&](cairo_t* c) {
        Rotate(c, 130);
        paint(c, 50, 40, CAIRO_EXTEND_NONE, 1);
      });
}

}  // namespace
}  // namespace gfx
