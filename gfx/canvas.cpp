// The canvas's state, and its bitmaps. Shapes and text have files of their own.
#include "gfx/canvas.h"

#include <algorithm>
#include <utility>

#include "gfx/blend.h"
#include "gfx/blitter.h"
#include "gfx/outline.h"
#include "gfx/sampling.h"

namespace gfx {
namespace {

// Puts the pixels of `bitmap`, its origin at (x, y), on `area` of the target.
void BlendUnscaled(Bitmap& target, const IntRect& area, const Bitmap& bitmap, int32_t x, int32_t y,
                   uint8_t alpha) {
  for (int32_t row = area.Top; row < area.Bottom; ++row) {
    const auto to = target.Row(row).subspan(area.Left, area.Width());
    // `area` is in target pixels, so the bitmap's origin is subtracted to find the matching row
    // and column.
    const auto from = bitmap.Row(row - y).subspan(area.Left - x);
    if (bitmap.IsOpaque() && alpha == kOpaque) {
      CopyPixels(to, from);
    } else {
      BlendPixels(to, from, alpha);
    }
  }
}

// Read from right to left: move the corner of `from` to the origin, scale, then move to the corner
// of `to`. `from` must not be empty, because its size is a divisor.
Matrix MapRectToRect(const Rect& from, const Rect& to) {
  return Matrix::Translation(to.Left, to.Top) *
         Matrix::Scaling(to.Width() / from.Width(), to.Height() / from.Height()) *
         Matrix::Translation(-from.Left, -from.Top);
}

}  // namespace

// While this object lives, polygon clips go into its own mask, so the mask that the saved state
// may point to is not overwritten. The canvas keeps the address of that member, so saves must end
// in the reverse order of their making.
Canvas::SavedState::SavedState(Canvas& canvas)
    : Canvas_(canvas),
      State_(canvas.State_),
      OuterMaskStore_(std::exchange(canvas.MaskStore_, &MaskStore_)) {}

Canvas::SavedState::~SavedState() {
  // Restoring the state also drops any pointer to this object's mask before the mask is destroyed.
  Canvas_.State_ = State_;
  Canvas_.MaskStore_ = OuterMaskStore_;
}

Canvas::Canvas(Bitmap& target) : Target_(target) { State_.Clip = target.Bounds(); }

void Canvas::Translate(float dx, float dy) {
  State_.Transform = State_.Transform * Matrix::Translation(dx, dy);
}

void Canvas::Scale(float x, float y) {
  State_.Transform = State_.Transform * Matrix::Scaling(x, y);
}

void Canvas::Rotate(float degrees, Point pivot) {
  State_.Transform = State_.Transform * Matrix::Rotation(degrees, pivot);
}

void Canvas::ClipRect(const Rect& rect) {
  if (rect.IsEmpty()) {
    State_.Clip = {};
  } else if (State_.Transform.IsAxisAligned()) {
    // Rounded to whole pixels, an upright clip needs no mask. An earlier clip mask stays in force
    // and still covers the smaller clip.
    State_.Clip = State_.Clip.Intersection(Round(State_.Transform.MapBounds(rect)));
  } else {
    ClipPolygon(CornersOf(rect));
  }
}

void Canvas::ClipPolygon(std::span<const Point> corners) {
  Outline outline{State_.Transform};
  outline.AddPolygon(corners);
  Mask mask;
  // The mask is held to the current clip, so the loop below reads the older mask only where that
  // one has coverage.
  if (mask.Allocate(State_.Clip.Intersection(outline.Bounds()))) outline.Fill(mask);

  const IntRect area = mask.Area();
  for (int32_t y = area.Top; State_.ClipMask != nullptr && y < area.Bottom; ++y) {
    const auto row = mask.From(area.Left, y);
    // Two clips multiply: a pixel half covered by each keeps about a quarter.
    std::ranges::transform(row, State_.ClipMask->From(area.Left, y), row.begin(), MultiplyAlpha);
  }
  *MaskStore_ = std::move(mask);
  State_.Clip = area;
  State_.ClipMask = MaskStore_;
}

Blitter Canvas::MakeBlitter(const Paint& paint) {
  // The blitter copies the clip but only points to the mask, so it must not be kept beyond a
  // change of the clip.
  return {Target_, State_.Clip, State_.ClipMask, paint, State_.Transform};
}

void Canvas::DrawColor(Color color) { MakeBlitter({.Color = color}).FillRect(State_.Clip); }

void Canvas::DrawBitmap(const Bitmap& bitmap, int32_t x, int32_t y, const BitmapPaint& paint) {
  DrawBitmapRect(bitmap, bitmap.Bounds(), ToRect(bitmap.Bounds().Offset(x, y)), paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const IntRect& source, const Rect& destination,
                            const BitmapPaint& paint) {
  const IntRect available = source.Intersection(bitmap.Bounds());
  if (available.IsEmpty() || destination.IsEmpty() || paint.Alpha == 0) return;
  // Scaled by the whole `source`, not by the part that exists. A source 20 wide on a bitmap 10
  // wide, drawn 40 wide, is doubled and fills only the first 20 pixels.
  const Matrix placement = State_.Transform * MapRectToRect(ToRect(source), destination);

  // A mere shift is rounded to whole pixels and needs no sampling. A filter or a clip mask has to
  // change the pixels first, so both take the longer way.
  if (placement.IsTranslation() && paint.Filter == nullptr && State_.ClipMask == nullptr) {
    const int32_t x = Round(placement.TranslateX);
    const int32_t y = Round(placement.TranslateY);
    const IntRect area = available.Offset(x, y).Intersection(State_.Clip);
    return BlendUnscaled(Target_, area, bitmap, x, y, paint.Alpha);
  }

  const std::optional<Matrix> inverse = placement.Inverse();
  if (!inverse) return;
  const Rect bounds = placement.MapBounds(ToRect(available));
  // Upright pictures end at rounded pixel bounds. For turned ones the area is rounded outwards, so
  // that pixels which a slanted edge only touches are shaded too.
  const Edge edge = placement.IsAxisAligned() ? Edge::Repeat : Edge::Transparent;
  std::optional<ColorFilter> filter;
  if (paint.Filter != nullptr) filter.emplace(*paint.Filter);
  // The paint is left at its default because the pixels come from the sampler; only the blitter's
  // clip matters here.
  MakeBlitter({}).Shade(edge == Edge::Repeat ? Round(bounds) : RoundOut(bounds), paint.Alpha,
                        [&](int32_t x, int32_t y, std::span<Pixel> run) {
                          SampleBitmap(bitmap, available, edge, Walker{*inverse, x, y}, run);
                          if (filter) filter->Apply(run);
                        });
}

}  // namespace gfx
