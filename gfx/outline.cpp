#include "gfx/outline.h"

#include <algorithm>

#include "gfx/blitter.h"

namespace gfx {
namespace {

// How far from a corner the control points of its quarter circle lie, in radii.
constexpr float kControlDistance = 0.44771525F;

FT_Pos ToPosition(float pixels) {
  constexpr int32_t kLimit = INT16_MAX * static_cast<int32_t>(kFreeTypeUnits);
  return std::clamp(Round(pixels * kFreeTypeUnits), -kLimit, kLimit);
}

float ToPixels(FT_Pos position) { return static_cast<float>(position) / kFreeTypeUnits; }

// The point at `distance` from `corner` along the horizontal or vertical edge to `neighbour`.
Point Toward(Point corner, Point neighbour, float distance) {
  const auto step = [distance](float from, float to) {
    if (from == to) return from;
    return from < to ? from + distance : from - distance;
  };
  return {step(corner.X, neighbour.X), step(corner.Y, neighbour.Y)};
}

}  // namespace

void Outline::AddPolygon(std::span<const Point> corners) {
  if (corners.empty()) return;
  for (const Point corner : corners) AddPoint(corner);
  CloseContour();
}

void Outline::AddRoundRect(const Rect& rect, float radius, Direction direction) {
  if (rect.IsEmpty()) return;
  auto corners = CornersOf(rect);
  if (direction == Direction::Hole) std::ranges::reverse(corners);
  radius = std::min({radius, rect.Width() / 2, rect.Height() / 2});
  if (radius <= 0) return AddPolygon(corners);

  for (size_t i = 0; i < corners.size(); ++i) {
    const Point previous = corners[(i + corners.size() - 1) % corners.size()];
    const Point next = corners[(i + 1) % corners.size()];
    AddPoint(Toward(corners[i], previous, radius));
    AddPoint(Toward(corners[i], previous, radius * kControlDistance), FT_CURVE_TAG_CUBIC);
    AddPoint(Toward(corners[i], next, radius * kControlDistance), FT_CURVE_TAG_CUBIC);
    AddPoint(Toward(corners[i], next, radius));
  }
  CloseContour();
}

void Outline::AddGlyph(const FT_Outline& glyph, Point origin) {
  int32_t i = 0;
  for (const int32_t last : std::span{glyph.contours, static_cast<size_t>(glyph.n_contours)}) {
    for (; i <= last; ++i) {
      const FT_Vector point = glyph.points[i];
      AddPoint({origin.X + ToPixels(point.x), origin.Y - ToPixels(point.y)}, glyph.tags[i]);
    }
    CloseContour();
  }
}

void Outline::AddPoint(Point point, char tag) {
  const Point mapped = Transform_.Map(point);
  Complete_ = Complete_ && Points_.size() < FT_OUTLINE_POINTS_MAX &&
              Points_.Append({ToPosition(mapped.X), ToPosition(mapped.Y)}) && Tags_.Append(tag);
}

void Outline::CloseContour() {
  Complete_ = Complete_ && ContourEnds_.Append(static_cast<int16_t>(Points_.size() - 1));
}

// FreeType wants mutable arrays although it only reads them.
FT_Outline Outline::View() const {
  if (!Complete_) return {};
  return {.n_contours = static_cast<int16_t>(ContourEnds_.size()),
          .n_points = static_cast<int16_t>(Points_.size()),
          .points = const_cast<FT_Vector*>(Points_.data()),
          .tags = const_cast<char*>(Tags_.data()),
          .contours = const_cast<int16_t*>(ContourEnds_.data()),
          .flags = FT_OUTLINE_NONE};
}

IntRect Outline::Bounds() const {
  const FT_Outline outline = View();
  FT_BBox box{};
  FT_Outline_Get_CBox(&outline, &box);
  return RoundOut({ToPixels(box.xMin), ToPixels(box.yMin), ToPixels(box.xMax), ToPixels(box.yMax)});
}

// Calls `sink(y, span)` for every run of equal coverage.
template <typename Sink>
void Outline::Rasterize(const IntRect& clip, Sink sink) const {
  const IntRect area = Bounds().Intersection(clip);
  if (area.IsEmpty()) return;
  FT_Raster_Params parameters{};
  parameters.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  parameters.clip_box = {area.Left, area.Top, area.Right, area.Bottom};
  parameters.user = &sink;
  parameters.gray_spans = [](int y, int count, const FT_Span* spans, void* user) {
    for (const FT_Span& span : std::span{spans, static_cast<size_t>(count)}) {
      (*static_cast<Sink*>(user))(y, span);
    }
  };
  FT_Outline outline = View();
  FT_Outline_Render(FreeType(), &outline, &parameters);
}

void Outline::Fill(Blitter& blitter, bool antiAlias) const {
  Rasterize(blitter.Clip(), [&](int32_t y, const FT_Span& span) {
    if (!antiAlias && span.coverage <= kOpaque / 2) return;
    blitter.FillRect(IntRect::FromSize(span.x, y, span.len, 1),
                     antiAlias ? span.coverage : kOpaque);
  });
}

void Outline::Fill(Mask& mask) const {
  Rasterize(mask.Area(), [&](int32_t y, const FT_Span& span) {
    std::ranges::fill(mask.From(span.x, y).first(span.len), span.coverage);
  });
}

}  // namespace gfx
