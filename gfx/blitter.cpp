/*
 * Turns fill requests into clipped runs of premultiplied pixels and blends them into the target. A
 * plain colour without a clip mask goes straight to BlendSolid. A gradient or a clip mask sends
 * the fill through Shade instead, which has each run computed in a small buffer, thinned by the
 * masks and passed to BlendPixels. FillMask hands its rows to FillRow, so it takes either path
 * too.
 */
#include "gfx/blitter.h"

#include "gfx/blend.h"
#include "gfx/sampling.h"

namespace gfx {
namespace {

void ApplyCoverage(std::span<Pixel> run, std::span<const uint8_t> coverage) {
  for (size_t i = 0; i < run.size(); ++i) run[i] = ScalePixel(run[i], coverage[i]);
}

// One coordinate of a point on the unit circle's plane, in steps of 1/255 of the radius.
int32_t ToRampSteps(int64_t fixed) {
  // The limit bounds the squares summed in ShadePaint to 2 * 255 * 255. It changes no colour, as a
  // point a full radius away on one axis already has the outer colour.
  const int64_t limited = std::clamp(fixed, -Walker::kOne, Walker::kOne);
  return static_cast<int32_t>((limited * kOpaque + Walker::kOne / 2) >> Walker::kFractionBits);
}

}  // namespace

Blitter::Blitter(Bitmap& target, const IntRect& clip, const Mask* clipMask, const Paint& paint,
                 const Matrix& transform)
    : Target_(target), Clip_(clip), ClipMask_(clipMask), Color_(Premultiply(paint.Color)) {
  // The negated test turns away a NaN radius as well; the fill then uses the plain colour.
  if (!paint.Gradient || !(paint.Gradient->Radius > 0)) return;
  const auto& [center, radius, inner, outer] = *paint.Gradient;
  const Matrix fromUnitCircle =
      transform * Matrix::Translation(center.X, center.Y) * Matrix::Scaling(radius, radius);
  if (const auto inverse = fromUnitCircle.Inverse()) Gradient_ = Ramp{*inverse, inner, outer};
}

void Blitter::FillRect(const IntRect& rect, uint8_t coverage) {
  if (!IsPlainColor()) {
    return Shade(rect, coverage,
                 [this](int32_t x, int32_t y, std::span<Pixel> run) { ShadePaint(x, y, run); });
  }
  const IntRect area = rect.Intersection(Clip_);
  const Pixel pixel = ScalePixel(Color_, coverage);
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    BlendSolid(Target_.Row(y).subspan(area.Left, area.Width()), pixel);
  }
}

void Blitter::FillRow(int32_t x, int32_t y, std::span<const uint8_t> coverage) {
  const IntRect area =
      IntRect::FromSize(x, y, static_cast<int32_t>(coverage.size()), 1).Intersection(Clip_);
  // A row above or below the clip ends here, before Target_.Row(y) is asked for a row that may not
  // exist.
  if (area.IsEmpty()) return;
  if (IsPlainColor()) {
    // Skips the coverage that the clip cut off: a row at x = 10 under a clip starting at 14 begins
    // with its fifth value.
    return BlendSolid(Target_.Row(y).subspan(area.Left, area.Width()), Color_,
                      coverage.subspan(area.Left - x));
  }
  Shade(area, kOpaque, [&](int32_t runX, int32_t runY, std::span<Pixel> run) {
    ShadePaint(runX, runY, run);
    ApplyCoverage(run, coverage.subspan(runX - x));
  });
}

void Blitter::FillMask(const Mask& mask, int32_t dx, int32_t dy) {
  const IntRect area = mask.Area().Offset(dx, dy).Intersection(Clip_);
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    FillRow(area.Left, y, mask.From(area.Left - dx, y - dy));
  }
}

void Blitter::ShadePaint(int32_t x, int32_t y, std::span<Pixel> run) const {
  if (!Gradient_) return FillPixels(run, Color_);
  Walker walker{Gradient_->ToUnitCircle, x, y};
  // Neighbours lie at almost the same distance, so the square root is tracked, not computed.
  int32_t distance = 0;
  for (Pixel& pixel : run) {
    const int32_t u = ToRampSteps(walker.X());
    const int32_t v = ToRampSteps(walker.Y());
    // For u = 3 and v = 4 the square is 25, and the loops below settle on 5. In a corner, where
    // both are 255, they stop at 255, so the share fits a byte.
    const int32_t square = u * u + v * v;
    while (distance * distance > square) --distance;
    while (distance < kOpaque && (distance + 1) * (distance + 1) <= square) ++distance;
    const auto share = static_cast<uint8_t>(distance);
    // The colours are mixed before premultiplying, with weights that add up to kOpaque.
    pixel = Premultiply(ScalePixel(Gradient_->Inner, kOpaque - share) +
                        ScalePixel(Gradient_->Outer, share));
    walker.Step();
  }
}

void Blitter::BlendRun(int32_t x, int32_t y, std::span<Pixel> run, uint8_t alpha) {
  if (ClipMask_ != nullptr) ApplyCoverage(run, ClipMask_->From(x, y));
  BlendPixels(Target_.Row(y).subspan(x, run.size()), run, alpha);
}

}  // namespace gfx
