// The properties of a view that decide its look. Each setter asks for no more than it has to:
// nothing for an unchanged value, else a new composition or a new painting.
#include "gui/application.h"
#include "gui/compositor.h"
#include "gui/image_cache.h"
#include "gui/view.h"

void CView::Invalidate() {
  Dirty_ = true;
  GetUiState().RenderRequested = true;
  SignalDelegates(ViewEvent::MarkedDirty);
}

void CView::InvalidateBounds() { GetApplication().AddDirtyRect(*this); }

void CView::ReleaseLayers() {
  Dirty_ |= !Layer_.IsEmpty();
  Layer_ = {};
  SubtreeCache_ = {};
  for (CView& child : Children_) child.ReleaseLayers();
}

template <typename T>
void CView::SetAndRecompose(T& property, T value) {
  if (property == value) return;
  InvalidateBounds();
  property = value;
  InvalidateBounds();
}

void CView::SetAlpha(uint8_t alpha) { SetAndRecompose(Alpha_, alpha); }
void CView::SetClipChildren(bool clip) { SetAndRecompose(ClipChildren_, clip); }
void CView::SetRotation(int32_t degrees) { SetAndRecompose(Rotation_, degrees); }
void CView::SetPivotX(int32_t x) { SetAndRecompose(PivotX_, x); }
void CView::SetPivotY(int32_t y) { SetAndRecompose(PivotY_, y); }
void CView::SetOverdraw(int32_t width) { SetAndRecompose(OverdrawWidth_, width); }
void CView::SetCacheSubtree(bool cache) { SetAndRecompose(CacheSubtree_, cache); }

void CView::SetBlurBackdrop(bool blur) {
  if (blur) CCompositor::ExpectBackdropBlur();
  SetAndRecompose(BlurBackdrop_, blur);
}

uint8_t CView::GetEffectiveAlpha() const {
  uint8_t alpha = Alpha_;
  for (const CView* view = Parent_; view; view = view->Parent_) {
    alpha = CombineAlpha(alpha, view->Alpha_);
  }
  return alpha;
}

void CView::SetBackgroundColor(gfx::Color color) {
  HasContent = true;
  if (std::exchange(BackgroundColor_, color) != color) Invalidate();
}

void CView::SetForegroundColor(gfx::Color color) {
  HasContent = true;
  if (std::exchange(ForegroundColor_, color) != color) Invalidate();
}

void CView::SetPaintFlag(bool& flag, bool on) {
  HasContent |= on;
  if (std::exchange(flag, on) != on) Invalidate();
}

void CView::SetScale(float scale) {
  if (std::exchange(Scale_, scale) != scale) Invalidate();
}

void CView::SetColorMatrix(const gfx::ColorMatrix* matrix) {
  ColorMatrix_ = matrix;
  Invalidate();
}

void CView::SetImage(const gfx::Bitmap* image) {
  if (std::exchange(Image_, image) != image) Invalidate();
}

void CView::SetImageById(const EFI_GUID& guid, uint32_t id) {
  SetImage(GetImageCache().GetById(guid, id));
}

void CView::SetImageByName(std::string_view path) { SetImage(GetImageCache().GetByName(path)); }

void CView::SetImageFromData(std::span<const gfx::Pixel> pixels, const EFI_GUID& key) {
  Image_ = GetImageCache().PutPixels(pixels, Width_, Height_, key);
  Invalidate();  // the pixels are new even where the picture's address is not
}
