// Draws shapes, text and bitmaps into a bitmap, source over, through a transform and a clip.
// Drawing never fails: what cannot get its working memory is left out.
#pragma once

#include <span>
#include <string_view>

#include "gfx/bitmap.h"
#include "gfx/font.h"
#include "gfx/geometry.h"
#include "gfx/mask.h"
#include "gfx/paint.h"

namespace gfx {

class Blitter;
class Outline;

class Canvas {
  struct State {
    Matrix Transform;
    IntRect Clip;
    const Mask* ClipMask = nullptr;  // narrows `Clip` further
  };

 public:
  // Puts the transform and the clip back when it goes out of scope.
  class [[nodiscard]] SavedState {
   public:
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    ~SavedState();

   private:
    friend class Canvas;
    explicit SavedState(Canvas& canvas);

    Canvas& Canvas_;
    State State_;
    Mask* OuterMaskStore_;
    Mask MaskStore_;
  };

  // Costs nothing to make. The bitmap must outlive the canvas and keep its size.
  explicit Canvas(Bitmap& target);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  SavedState Save() { return SavedState{*this}; }

  // Each applies to what is drawn next, before the transforms set earlier.
  void Translate(float dx, float dy);
  void Scale(float x, float y);
  void Rotate(float degrees, Point pivot = {});

  // Both narrow the clip, in the current coordinates.
  void ClipRect(const Rect& rect);
  void ClipPolygon(std::span<const Point> corners);
  // In pixels of the target.
  IntRect ClipBounds() const { return State_.Clip; }

  // Blends a colour over everything inside the clip.
  void DrawColor(Color color);
  void DrawRect(const Rect& rect, const Paint& paint) { DrawRoundRect(rect, 0, paint); }
  // A radius of 0 or less gives square corners.
  void DrawRoundRect(const Rect& rect, float radius, const Paint& paint);
  // Strokes end squarely at their end points.
  void DrawLine(Point from, Point to, const Paint& paint);
  void DrawPolyline(std::span<const Point> points, const Paint& paint);

  // One line of text; `origin` is the left end of its baseline.
  void DrawText(std::u16string_view text, Point origin, const Font& font, const Paint& paint);

  // Draws a bitmap with its top left corner at (x, y).
  void DrawBitmap(const Bitmap& bitmap, int32_t x, int32_t y, const BitmapPaint& paint = {});
  // Draws the `source` area of a bitmap into `destination`, filtered when stretched or rotated.
  void DrawBitmapRect(const Bitmap& bitmap, const IntRect& source, const Rect& destination,
                      const BitmapPaint& paint = {});

 private:
  Blitter MakeBlitter(const Paint& paint);
  void FillOutline(const Outline& outline, const Paint& paint);
  // The width of the paint's strokes in the current coordinates.
  float StrokeWidthOf(const Paint& paint) const;

  Bitmap& Target_;
  State State_;
  Mask BaseMaskStore_;
  Mask* MaskStore_ = &BaseMaskStore_;  // where the innermost Save keeps a polygon clip
};

}  // namespace gfx
