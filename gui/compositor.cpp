#include "gui/compositor.h"

#include "gfx/blur.h"
#include "gui/application.h"
#include "platform/scope.h"

namespace {

constexpr int32_t kBackdropBlurRadius = 10;

// Filtering smears the edge of a rotated layer by up to a pixel.
constexpr int32_t kRotationFringe = 1;

}  // namespace

bool CCompositor::IsCulled(const CView& view, const gfx::IntRect& bounds) const {
  return !view.Visible_ || !bounds.Intersects(Frame_.Bounds());
}

// ---- Painting ----

void CCompositor::RenderView(CView& view, const gfx::IntRect& parentBounds) {
  const gfx::IntRect bounds = view.GetBoundsIn(parentBounds);
  const bool culled = IsCulled(view, bounds);
  if (std::exchange(view.Culled_, culled) != culled) {
    // It joins or leaves the subtree caches above it. A view that comes back, by moving onto the
    // screen, was culled when it moved, so only here is the area known that it now covers.
    GetApplication().AddDirtyRect(TouchShown(view));
    if (culled) view.ReleaseLayers();
  }
  if (culled) return;

  // Cleared first, so that a view can ask for another painting while it is painted.
  if (std::exchange(view.Dirty_, false)) {
    PaintLayer(view);
    view.SubtreeCache_ = {};
    const gfx::IntRect area = WithRotation(view, bounds, bounds.Outset(view.OverdrawWidth_));
    GetApplication().AddDirtyRect(AreaOnScreen(view, bounds, area));
  }
  for (CView& child : view.Children_) RenderView(child, bounds);
}

const gfx::Bitmap* CCompositor::ShownImage(const CView& view) {
  return view.ShowImage_ ? view.Image_ : nullptr;
}

bool CCompositor::NeedsLayer(const CView& view) {
  if (!view.HasContent) return false;
  if (view.Controller_ && view.Controller_->HasPaint()) return true;
  const bool filled = gfx::AlphaOf(view.BackgroundColor_) != 0;
  const gfx::Bitmap* image = ShownImage(view);
  if (!image) return filled && view.ColorMatrix_;
  return filled || view.Scale_ != 1 || image->Width() != view.Width_ ||
         image->Height() != view.Height_;
}

void CCompositor::PaintLayer(CView& view) {
  // Held here meanwhile: the element may resize or remove its view while it paints.
  gfx::Bitmap layer = std::move(view.Layer_);
  if (!NeedsLayer(view)) return;
  if (layer.IsEmpty()) {
    layer = gfx::Bitmap::Create(view.Width_, view.Height_).value_or(gfx::Bitmap{});
  } else if (!view.KeepLayerContent) {
    layer.Erase();
  }

  gfx::Canvas canvas{layer};
  canvas.DrawColor(view.BackgroundColor_);
  canvas.Scale(view.Scale_, view.Scale_);
  const gfx::Bitmap* image = ShownImage(view);
  if (image) canvas.DrawBitmapRect(*image, image->Bounds(), gfx::ToRect(layer.Bounds()));
  if (view.Controller_ && view.Controller_->HasPaint()) view.Controller_->Paint(canvas);

  layer.SetOpaque(view.Opaque || gfx::AlphaOf(view.BackgroundColor_) == gfx::kOpaque ||
                  (image && image->IsOpaque() && view.Scale_ >= 1));
  if (layer.Width() == view.Width_ && layer.Height() == view.Height_)
    view.Layer_ = std::move(layer);
}

// ---- Dirty areas ----

gfx::IntRect CCompositor::Touch(CView& view) const {
  if (view.Culled_) {
    view.SubtreeCache_ = {};
    return {};
  }
  return TouchShown(view);
}

gfx::IntRect CCompositor::TouchShown(CView& view) const {
  view.SubtreeCache_ = {};
  const gfx::IntRect bounds = view.GetBounds();
  return AreaOnScreen(view, bounds, SubtreeArea(view, bounds));
}

gfx::IntRect CCompositor::SubtreeArea(const CView& view, const gfx::IntRect& bounds) const {
  if (IsCulled(view, bounds)) return {};
  gfx::IntRect area = bounds.Outset(view.OverdrawWidth_);
  if (!view.ClipChildren_) {
    for (const CView& child : view.Children_) {
      area = area.Union(SubtreeArea(child, child.GetBoundsIn(bounds)));
    }
  }
  return WithRotation(view, bounds, area);
}

// Carries an area up through the ancestors, which may hide, clip and turn it.
gfx::IntRect CCompositor::AreaOnScreen(CView& view, gfx::IntRect bounds, gfx::IntRect area) const {
  CView* current = &view;
  while (CView* parent = current->Parent_) {
    const int32_t left = bounds.Left - current->X_;
    const int32_t top = bounds.Top - current->Y_;
    bounds = current->Origin_ ? parent->GetBounds()
                              : gfx::IntRect::FromSize(left, top, parent->Width_, parent->Height_);
    if (parent->CacheSubtree_) parent->SubtreeCache_ = {};
    if (parent->Culled_) return {};  // drawn whole when it shows again, caches and all
    if (IsCulled(*parent, bounds)) area = {};
    area = WithRotation(*parent, bounds, area);
    if (parent->ClipChildren_) area = area.Intersection(bounds);
    current = parent;
  }
  return current == &Root_ ? area : gfx::IntRect{};
}

gfx::Point CCompositor::Pivot(const CView& view, const gfx::IntRect& bounds) {
  return {static_cast<float>(bounds.Left + view.PivotX_),
          static_cast<float>(bounds.Top + view.PivotY_)};
}

gfx::IntRect CCompositor::WithRotation(const CView& view, const gfx::IntRect& bounds,
                                       const gfx::IntRect& area) {
  if (view.Rotation_ == 0 || area.IsEmpty()) return area;
  const auto turn = gfx::Matrix::Rotation(static_cast<float>(view.Rotation_), Pivot(view, bounds));
  return area.Union(gfx::RoundOut(turn.MapBounds(gfx::ToRect(area))).Outset(kRotationFringe));
}

// ---- Composing ----

void CCompositor::Composite(const gfx::IntRect& area) {
  gfx::Canvas canvas{Frame_};
  canvas.ClipRect(gfx::ToRect(area));
  Cover_ = FindCover(Root_, {}, area);
  if (!Cover_) canvas.DrawColor(gfx::kBlack);
  DrawView(canvas, Root_, {}, gfx::kOpaque);
}

bool CCompositor::FindBlur(const CView& view, const gfx::IntRect& parentBounds) const {
  const gfx::IntRect bounds = view.GetBoundsIn(parentBounds);
  if (IsCulled(view, bounds)) return false;
  for (const CView& child : view.Children_) {
    if (FindBlur(child, bounds)) return true;
  }
  return view.BlurBackdrop_;
}

bool CCompositor::IsOpaque(const CView& view) {
  if (!view.HasContent || view.ColorMatrix_) return false;
  if (!view.Layer_.IsEmpty()) return view.Layer_.IsOpaque();
  if (gfx::AlphaOf(view.BackgroundColor_) == gfx::kOpaque) return true;
  const gfx::Bitmap* image = ShownImage(view);
  return image && image->IsOpaque() && !NeedsLayer(view);
}

// The topmost view that fills the area with opaque pixels. Pages stay piled up under the one that
// is shown, so this spares most of the tree.
CView* CCompositor::FindCover(CView& view, const gfx::IntRect& parentBounds,
                              const gfx::IntRect& area) const {
  const gfx::IntRect bounds = view.GetBoundsIn(parentBounds);
  if (IsCulled(view, bounds) || view.Alpha_ != gfx::kOpaque || view.Rotation_ != 0) return nullptr;
  if (view.CacheSubtree_ || (view.ClipChildren_ && !bounds.Contains(area))) return nullptr;
  for (CView* child = view.GetLastChild(); child; child = child->GetPrev()) {
    if (CView* cover = FindCover(*child, bounds, area)) return cover;
  }
  return bounds.Contains(area) && IsOpaque(view) ? &view : nullptr;
}

void CCompositor::DrawView(gfx::Canvas& canvas, CView& view, const gfx::IntRect& parentBounds,
                           uint8_t alpha) {
  const gfx::IntRect bounds = view.GetBoundsIn(parentBounds);
  if (IsCulled(view, bounds)) return;
  if (view.BlurBackdrop_ && !Cover_ && !InCache_) gfx::BlurBitmap(Frame_, kBackdropBlurRadius);

  const auto saved = canvas.Save();
  if (view.ClipChildren_) canvas.ClipRect(gfx::ToRect(bounds));
  if (canvas.ClipBounds().IsEmpty()) return;
  if (view.Rotation_ != 0) canvas.Rotate(static_cast<float>(view.Rotation_), Pivot(view, bounds));

  alpha = CombineAlpha(view.Alpha_, alpha);
  if (view.CacheSubtree_ && FillSubtreeCache(view, bounds)) {
    canvas.DrawBitmap(view.SubtreeCache_, bounds.Left, bounds.Top, {.Alpha = alpha});
  } else if (alpha != 0) {
    DrawSubtree(canvas, view, bounds, alpha);
  }
}

void CCompositor::DrawSubtree(gfx::Canvas& canvas, CView& view, const gfx::IntRect& bounds,
                              uint8_t alpha) {
  if (Cover_ == &view) Cover_ = nullptr;
  CView* child = view.GetFirstChild();
  if (Cover_) {
    child = Cover_;
    while (child->Parent_ != &view) child = child->Parent_;
  } else if (view.HasContent) {
    DrawContent(canvas, view, bounds, alpha);
  }
  for (; child; child = child->GetNext()) DrawView(canvas, *child, bounds, alpha);
}

void CCompositor::DrawContent(gfx::Canvas& canvas, const CView& view, const gfx::IntRect& bounds,
                              uint8_t alpha) {
  const gfx::BitmapPaint paint{.Alpha = alpha, .Filter = view.ColorMatrix_};
  if (!view.Layer_.IsEmpty()) return canvas.DrawBitmap(view.Layer_, bounds.Left, bounds.Top, paint);

  // This is also the best that can be done for a view whose layer could not be allocated.
  const gfx::Color fill = view.BackgroundColor_;
  if (const uint8_t fillAlpha = gfx::MultiplyAlpha(gfx::AlphaOf(fill), alpha); fillAlpha != 0) {
    canvas.DrawRect(gfx::ToRect(bounds),
                    {.Color = gfx::WithAlpha(fill, fillAlpha), .AntiAlias = true});
  }
  if (const gfx::Bitmap* image = ShownImage(view)) {
    canvas.DrawBitmapRect(*image, image->Bounds(), gfx::ToRect(bounds), paint);
  }
}

bool CCompositor::FillSubtreeCache(CView& view, const gfx::IntRect& bounds) {
  if (!view.SubtreeCache_.IsEmpty()) return true;
  auto cache = gfx::Bitmap::Create(view.Width_, view.Height_);
  if (!cache) return false;

  const ScopedValue filling{InCache_, true};
  gfx::Canvas canvas{*cache};
  canvas.Translate(static_cast<float>(-bounds.Left), static_cast<float>(-bounds.Top));
  DrawSubtree(canvas, view, bounds, gfx::kOpaque);  // the view's alpha goes on the finished cache
  view.SubtreeCache_ = std::move(*cache);
  return true;
}
