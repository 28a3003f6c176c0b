// The walks over the display tree that draw it: painting views into their layers, finding what a
// change dirties, and composing an area of the frame.
#pragma once

#include <cstdint>

#include "gfx/canvas.h"
#include "gui/view.h"

constexpr uint8_t CombineAlpha(uint8_t own, uint8_t inherited) {
  return static_cast<uint8_t>(own * inherited / gfx::kOpaque);
}

// A view that is hidden, empty or off the screen is culled: neither it nor its children are drawn.
// A view that is only a colour, or a picture at its own size, is drawn without a layer.
class CCompositor {
 public:
  CCompositor(CView& root, gfx::Bitmap& frame) : Root_(root), Frame_(frame) {}

  // Paints the dirty views and adds their areas to the application's dirty region.
  void Render() { RenderView(Root_, {}); }

  // Composes an area of the frame from nothing.
  void Composite(const gfx::IntRect& area);

  // The part of the screen that changes with a view and its children. Also drops the subtree
  // caches that hold the view. Nothing for a view that was not drawn in the last frame, or lies in
  // one: the whole of it is touched when it is drawn again.
  gfx::IntRect Touch(CView& view) const;

  // Whether a backdrop blur is on the screen; every frame is then composed whole.
  bool HasBackdropBlur() const { return BlurExpected_ && FindBlur(Root_, {}); }
  // Spares the search for a blur until some view has asked for one.
  static void ExpectBackdropBlur() { BlurExpected_ = true; }

 private:
  bool IsCulled(const CView& view, const gfx::IntRect& bounds) const;

  void RenderView(CView& view, const gfx::IntRect& parentBounds);
  static const gfx::Bitmap* ShownImage(const CView& view);
  static bool NeedsLayer(const CView& view);
  static void PaintLayer(CView& view);

  gfx::IntRect TouchShown(CView& view) const;
  gfx::IntRect SubtreeArea(const CView& view, const gfx::IntRect& bounds) const;
  gfx::IntRect AreaOnScreen(CView& view, gfx::IntRect bounds, gfx::IntRect area) const;
  static gfx::Point Pivot(const CView& view, const gfx::IntRect& bounds);
  static gfx::IntRect WithRotation(const CView& view, const gfx::IntRect& bounds,
                                   const gfx::IntRect& area);

  bool FindBlur(const CView& view, const gfx::IntRect& parentBounds) const;
  static bool IsOpaque(const CView& view);
  CView* FindCover(CView& view, const gfx::IntRect& parentBounds, const gfx::IntRect& area) const;

  void DrawView(gfx::Canvas& canvas, CView& view, const gfx::IntRect& parentBounds, uint8_t alpha);
  void DrawSubtree(gfx::Canvas& canvas, CView& view, const gfx::IntRect& bounds, uint8_t alpha);
  static void DrawContent(gfx::Canvas& canvas, const CView& view, const gfx::IntRect& bounds,
                          uint8_t alpha);
  bool FillSubtreeCache(CView& view, const gfx::IntRect& bounds);

  static inline constinit bool BlurExpected_ = false;

  CView& Root_;
  gfx::Bitmap& Frame_;
  bool InCache_ = false;    // there is no backdrop to blur in a subtree cache
  CView* Cover_ = nullptr;  // hides all that comes before it; null once drawing has reached it
};
