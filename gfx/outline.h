// Closed contours in pixels of the target, and their anti-aliased coverage (non-zero winding).
#pragma once

#include <cstdint>
#include <span>

#include "gfx/freetype.h"
#include "gfx/geometry.h"
#include "gfx/mask.h"
#include "platform/vector.h"

namespace gfx {

class Blitter;

class Outline {
 public:
  enum class Direction : uint8_t { Solid, Hole };

  // Everything added passes through `transform`.
  explicit Outline(const Matrix& transform) : Transform_(transform) {}

  void AddPolygon(std::span<const Point> corners);
  void AddRoundRect(const Rect& rect, float radius, Direction direction = Direction::Solid);
  void AddGlyph(const FT_Outline& glyph, Point origin);

  bool IsComplete() const { return Complete_; }
  IntRect Bounds() const;

  // An outline that ran out of memory covers nothing.
  void Fill(Blitter& blitter, bool antiAlias) const;
  void Fill(Mask& mask) const;

 private:
  void AddPoint(Point point, char tag = FT_CURVE_TAG_ON);
  void CloseContour();
  FT_Outline View() const;
  template <typename Sink>
  void Rasterize(const IntRect& clip, Sink sink) const;

  Matrix Transform_;
  Vector<FT_Vector> Points_;
  Vector<char> Tags_;
  Vector<int16_t> ContourEnds_;
  bool Complete_ = true;
};

}  // namespace gfx
