// The canvas's rectangles and lines.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "gfx/blitter.h"
#include "gfx/blur.h"
#include "gfx/canvas.h"
#include "gfx/outline.h"

namespace gfx {
namespace {

// True when rounding moves no side, so that a plain pixel fill gives the same result as an
// antialiased one.
bool IsOnPixelGrid(const Rect& rect) { return ToRect(Round(rect)) == rect; }

// A blurred rounded rectangle varies only near its corners. One with the straight parts cut out is
// blurred instead, and its middle row and column are repeated.
void FillBlurredRoundRect(Blitter blitter, const Rect& rect, float radius, const Blur& blur) {
  const int32_t margin = BlurMargin(blur);
  const IntRect area = RoundOut(rect).Outset(margin);
  // How far in from the edge of `area` the blur can still vary: the margin outside the shape, the
  // radius, the margin inside it and one pixel for fractions. With a margin of 6 and a radius of
  // 10 that is 23. A 200 by 100 rectangle on whole pixels has an area of 212 by 112, which leaves
  // 165 columns and 65 rows to cut and a mask of 47 by 47.
  const int32_t corner = std::max(Ceil(radius), 0) + 2 * margin + 1;
  const int32_t cutX = std::max(area.Width() - (2 * corner + 1), 0);
  const int32_t cutY = std::max(area.Height() - (2 * corner + 1), 0);

  Mask mask;
  if (!mask.Allocate({area.Left, area.Top, area.Right - cutX, area.Bottom - cutY})) return;
  // `rect` is already in target pixels, so the outline gets no transform of its own.
  Outline outline{Matrix{}};
  outline.AddRoundRect({rect.Left, rect.Top, rect.Right - static_cast<float>(cutX),
                        rect.Bottom - static_cast<float>(cutY)},
                       radius);
  outline.Fill(mask);
  if (!BlurMask(mask, blur)) return;

  const int32_t middleX = mask.Area().Width() / 2;
  const int32_t middleY = area.Top + mask.Area().Height() / 2;
  const int32_t repeatX = area.Left + middleX;
  const IntRect visible = area.Intersection(blitter.Clip());
  for (int32_t y = visible.Top; y < visible.Bottom; ++y) {
    // Rows down to the middle are read as they are, the next cutY rows repeat the middle one, and
    // the rest are shifted up. In the example above, with the area's top at 0, rows 23 to 88 read
    // row 23 and row 89 reads row 24.
    const auto row = mask.From(area.Left, y <= middleY ? y : std::max(y - cutY, middleY));
    blitter.FillRow(area.Left, y, row.first(middleX));
    // The three pieces fill the full width: 23 + 165 + 24 = 212 in the example. When nothing was
    // cut, this piece has no width and the two halves meet.
    blitter.FillRect(IntRect::FromSize(repeatX, y, cutX, 1), row[middleX]);
    blitter.FillRow(repeatX + cutX, y, row.subspan(middleX));
  }
}

// One pixel for each step along the longer axis; the end point is left to the next segment.
void DrawHairline(Blitter blitter, Point from, Point to) {
  const int32_t x = Floor(from.X);
  const int32_t y = Floor(from.Y);
  const int32_t dx = Floor(to.X) - x;
  const int32_t dy = Floor(to.Y) - y;
  const int64_t steps = std::max(std::abs(dx), std::abs(dy));
  const auto along = [steps](int64_t delta, int64_t step) {
    // Rounds delta * step / steps to the nearest whole number, halves away from zero, so that
    // opposite slopes mirror each other. For a delta of 2 over 4 steps the offsets are 0, 1, 1 and
    // 2.
    return static_cast<int32_t>((2 * delta * step + (delta < 0 ? -steps : steps)) / (2 * steps));
  };
  // If both ends fall in the same pixel, `steps` is 0: nothing is drawn and `along` never divides
  // by it.
  for (int64_t step = 0; step < steps; ++step) {
    blitter.FillRect(IntRect::FromSize(x + along(dx, step), y + along(dy, step), 1, 1));
  }
}

}  // namespace

float Canvas::StrokeWidthOf(const Paint& paint) const {
  if (paint.StrokeWidth > 0) return paint.StrokeWidth;
  // A width of 0 or less means one target pixel, measured by how long a unit step along x becomes.
  // At a scale of 4 the result is 0.25, which the transform turns back into 1.
  const float scale = Distance({}, {State_.Transform.ScaleX, State_.Transform.SkewY});
  return scale > 0 ? 1 / scale : 0;
}

void Canvas::FillOutline(const Outline& outline, const Paint& paint) {
  Blitter blitter = MakeBlitter(paint);
  if (!paint.Blur) return outline.Fill(blitter, paint.AntiAlias);

  const int32_t margin = BlurMargin(*paint.Blur);
  Mask mask;
  // The mask reaches beyond the clip by the margin, because parts of the shape just outside still
  // blur into view. FillMask cuts the result back to the clip.
  if (!mask.Allocate(outline.Bounds().Outset(margin).Intersection(State_.Clip.Outset(margin)))) {
    return;
  }
  outline.Fill(mask);
  if (BlurMask(mask, *paint.Blur)) blitter.FillMask(mask);
}

void Canvas::DrawRoundRect(const Rect& rect, float radius, const Paint& paint) {
  if (rect.IsEmpty()) return;
  const Matrix& transform = State_.Transform;
  Outline outline{transform};

  if (paint.Style == PaintStyle::Stroke) {
    const float half = StrokeWidthOf(paint) / 2;
    // The stroke is the ring between two outlines, half a width to either side of the edge. A
    // radius of 10 and a width of 4 give radii of 12 and 8. Square corners stay square on the
    // outside too.
    outline.AddRoundRect(rect.Outset(half), radius > 0 ? radius + half : 0);
    outline.AddRoundRect(rect.Outset(-half), radius - half, Outline::Direction::Hole);
    return FillOutline(outline, paint);
  }

  const Rect bounds = transform.MapBounds(rect);
  // The shortcut works in target pixels with an unscaled radius and blur, so it holds only while
  // the transform just moves things.
  if (paint.Blur && transform.IsTranslation()) {
    return FillBlurredRoundRect(MakeBlitter(paint), bounds, radius, *paint.Blur);
  }
  // Square and upright, the shape is a block of whole pixels, provided that rounding is wanted
  // anyway or changes nothing.
  if (!paint.Blur && radius <= 0 && transform.IsAxisAligned() &&
      (!paint.AntiAlias || IsOnPixelGrid(bounds))) {
    return MakeBlitter(paint).FillRect(Round(bounds));
  }
  outline.AddRoundRect(rect, radius);
  FillOutline(outline, paint);
}

void Canvas::DrawLine(Point from, Point to, const Paint& paint) {
  if (paint.StrokeWidth <= 0 && !paint.AntiAlias && !paint.Blur) {
    return DrawHairline(MakeBlitter(paint), State_.Transform.Map(from), State_.Transform.Map(to));
  }
  const float length = Distance(from, to);
  // Also refuses NaN, and keeps the divisions below from dividing by 0.
  if (!(length > 0)) return;
  const float half = StrokeWidthOf(paint) / 2;
  // A vector across the line, half a stroke long. From (0, 0) to (10, 0) with a width of 4 it is
  // (0, 2), which puts the corners at y = 2 and y = -2.
  const Point side{(from.Y - to.Y) / length * half, (to.X - from.X) / length * half};
  const std::array<Point, 4> corners{{{from.X + side.X, from.Y + side.Y},
                                      {to.X + side.X, to.Y + side.Y},
                                      {to.X - side.X, to.Y - side.Y},
                                      {from.X - side.X, from.Y - side.Y}}};

  // Going through DrawRect opens its shortcuts to level and upright lines. Corners 0 and 2 are
  // opposite each other, so their extremes give the rectangle whichever way the line runs.
  if (from.X == to.X || from.Y == to.Y) {
    const auto [left, right] = std::minmax(corners[0].X, corners[2].X);
    const auto [top, bottom] = std::minmax(corners[0].Y, corners[2].Y);
    Paint fill = paint;
    // With the Stroke style kept, DrawRect would trace the border of the line instead of filling
    // it.
    fill.Style = PaintStyle::Fill;
    return DrawRect({left, top, right, bottom}, fill);
  }
  Outline outline{State_.Transform};
  outline.AddPolygon(corners);
  FillOutline(outline, paint);
}

void Canvas::DrawPolyline(std::span<const Point> points, const Paint& paint) {
  // Starting at 1 lets fewer than two points draw nothing. Segments are separate lines, with no
  // joins between them.
  for (size_t i = 1; i < points.size(); ++i) DrawLine(points[i - 1], points[i], paint);
}

}  // namespace gfx
