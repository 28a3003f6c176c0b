#include "gfx/geometry.h"

#include <emmintrin.h>

#include <numbers>
#include <utility>

namespace gfx {
namespace {

constexpr float kCoordinateLimit = 1 << 24;

// Not-a-number fails the first comparison and lands on the lower limit.
float Saturate(float value) {
  return value > -kCoordinateLimit ? std::min(value, kCoordinateLimit) : -kCoordinateLimit;
}

struct SineAndCosine {
  float Sine;
  float Cosine;
};

// The firmware has no maths library. Whole quarter turns are taken out first, which makes them
// exact and leaves the power series at most 45 degrees.
SineAndCosine SineAndCosineOf(float degrees) {
  constexpr int32_t kQuarterTurn = 90;
  constexpr int32_t kLastPower = 10;
  const int32_t quarters = Round(degrees / kQuarterTurn);
  const double angle = (double{degrees} - quarters * kQuarterTurn) * std::numbers::pi / 180;

  double sine = 1;
  double cosine = 1;
  for (int32_t n = kLastPower; n > 0; n -= 2) {
    sine = 1 - sine * angle * angle / (n * (n + 1));
    cosine = 1 - cosine * angle * angle / (n * (n - 1));
  }
  sine *= angle;
  for (int32_t turn = 0; turn < (quarters & 3); ++turn) sine = std::exchange(cosine, -sine);
  return {static_cast<float>(sine), static_cast<float>(cosine)};
}

}  // namespace

int32_t Floor(float value) {
  const float limited = Saturate(value);
  const auto truncated = static_cast<int32_t>(limited);
  return static_cast<float>(truncated) > limited ? truncated - 1 : truncated;
}

int32_t Ceil(float value) { return -Floor(-value); }

int32_t Round(float value) { return Floor(value + 0.5F); }

IntRect Round(const Rect& rect) {
  return {Round(rect.Left), Round(rect.Top), Round(rect.Right), Round(rect.Bottom)};
}

IntRect RoundOut(const Rect& rect) {
  return {Floor(rect.Left), Floor(rect.Top), Ceil(rect.Right), Ceil(rect.Bottom)};
}

float Distance(Point from, Point to) {
  const float dx = to.X - from.X;
  const float dy = to.Y - from.Y;
  return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(dx * dx + dy * dy)));
}

Matrix Matrix::Rotation(float degrees, Point pivot) {
  const auto [sine, cosine] = SineAndCosineOf(degrees);
  return Translation(pivot.X, pivot.Y) * Matrix{cosine, -sine, 0, sine, cosine, 0} *
         Translation(-pivot.X, -pivot.Y);
}

Point Matrix::Map(Point point) const {
  return {ScaleX * point.X + SkewX * point.Y + TranslateX,
          SkewY * point.X + ScaleY * point.Y + TranslateY};
}

Rect Matrix::MapBounds(const Rect& rect) const {
  const Point a = Map({rect.Left, rect.Top});
  const Point b = Map({rect.Right, rect.Top});
  const Point c = Map({rect.Right, rect.Bottom});
  const Point d = Map({rect.Left, rect.Bottom});
  return {std::min({a.X, b.X, c.X, d.X}), std::min({a.Y, b.Y, c.Y, d.Y}),
          std::max({a.X, b.X, c.X, d.X}), std::max({a.Y, b.Y, c.Y, d.Y})};
}

std::optional<Matrix> Matrix::Inverse() const {
  const float determinant = ScaleX * ScaleY - SkewX * SkewY;
  if (determinant == 0) return std::nullopt;
  const Matrix linear{ScaleY / determinant, -SkewX / determinant, 0,
                      -SkewY / determinant, ScaleX / determinant, 0};
  return linear * Translation(-TranslateX, -TranslateY);
}

Matrix Matrix::operator*(const Matrix& first) const {
  const Point origin = Map({first.TranslateX, first.TranslateY});
  return {.ScaleX = ScaleX * first.ScaleX + SkewX * first.SkewY,
          .SkewX = ScaleX * first.SkewX + SkewX * first.ScaleY,
          .TranslateX = origin.X,
          .SkewY = SkewY * first.ScaleX + ScaleY * first.SkewY,
          .ScaleY = SkewY * first.SkewX + ScaleY * first.ScaleY,
          .TranslateY = origin.Y};
}

}  // namespace gfx
