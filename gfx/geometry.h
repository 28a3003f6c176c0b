// Points, rectangles and affine transforms. Y grows downward; right and bottom edges are exclusive.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace gfx {

struct Point {
  float X = 0;
  float Y = 0;
};

template <typename T>
struct BasicRect {
  T Left = 0;
  T Top = 0;
  T Right = 0;
  T Bottom = 0;

  static constexpr BasicRect FromSize(T x, T y, T width, T height) {
    return {x, y, x + width, y + height};
  }

  constexpr T Width() const { return Right - Left; }
  constexpr T Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return !(Left < Right && Top < Bottom); }

  constexpr bool Contains(T x, T y) const {
    return Left <= x && x < Right && Top <= y && y < Bottom;
  }
  constexpr bool Contains(const BasicRect& other) const {
    return Left <= other.Left && Top <= other.Top && other.Right <= Right && other.Bottom <= Bottom;
  }
  constexpr bool Intersects(const BasicRect& other) const { return !Intersection(other).IsEmpty(); }

  // The common area; all zero when there is none.
  constexpr BasicRect Intersection(const BasicRect& other) const {
    const BasicRect common{std::max(Left, other.Left), std::max(Top, other.Top),
                           std::min(Right, other.Right), std::min(Bottom, other.Bottom)};
    return common.IsEmpty() ? BasicRect{} : common;
  }

  // The smallest rectangle around both; an empty one does not count.
  constexpr BasicRect Union(const BasicRect& other) const {
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
            std::max(Bottom, other.Bottom)};
  }

  constexpr BasicRect Offset(T dx, T dy) const {
    return {Left + dx, Top + dy, Right + dx, Bottom + dy};
  }
  // Grown on every side; a negative margin shrinks.
  constexpr BasicRect Outset(T margin) const {
    return {Left - margin, Top - margin, Right + margin, Bottom + margin};
  }

  constexpr bool operator==(const BasicRect&) const = default;
};

using Rect = BasicRect<float>;
using IntRect = BasicRect<int32_t>;

// Conversions to whole pixels. They saturate far outside any screen, so any float is safe.
int32_t Floor(float value);
int32_t Ceil(float value);
int32_t Round(float value);

constexpr Rect ToRect(const IntRect& rect) {
  return {static_cast<float>(rect.Left), static_cast<float>(rect.Top),
          static_cast<float>(rect.Right), static_cast<float>(rect.Bottom)};
}
// Every edge moved to the nearest pixel boundary.
IntRect Round(const Rect& rect);
// All pixels that the rectangle touches.
IntRect RoundOut(const Rect& rect);

// Clockwise from the top left.
constexpr std::array<Point, 4> CornersOf(const Rect& rect) {
  return {{{rect.Left, rect.Top},
           {rect.Right, rect.Top},
           {rect.Right, rect.Bottom},
           {rect.Left, rect.Bottom}}};
}

float Distance(Point from, Point to);

// Maps (x, y) to (ScaleX x + SkewX y + TranslateX, SkewY x + ScaleY y + TranslateY).
struct Matrix {
  float ScaleX = 1;
  float SkewX = 0;
  float TranslateX = 0;
  float SkewY = 0;
  float ScaleY = 1;
  float TranslateY = 0;

  static constexpr Matrix Translation(float dx, float dy) { return {1, 0, dx, 0, 1, dy}; }
  static constexpr Matrix Scaling(float x, float y) { return {x, 0, 0, 0, y, 0}; }
  // Clockwise on the screen.
  static Matrix Rotation(float degrees, Point pivot);

  constexpr bool IsAxisAligned() const { return SkewX == 0 && SkewY == 0; }
  constexpr bool IsTranslation() const { return IsAxisAligned() && ScaleX == 1 && ScaleY == 1; }

  Point Map(Point point) const;
  // The bounds of the mapped corners.
  Rect MapBounds(const Rect& rect) const;
  std::optional<Matrix> Inverse() const;

  // The transform that applies `first`, then this one.
  Matrix operator*(const Matrix& first) const;
};

}  // namespace gfx
