#include "gui/application.h"

#include "gui/compositor.h"
#include "gui/screen_buffer.h"

CApplication::CApplication() {
  GetUiState().SubscribeUiEvent(*this, UiEvent::Render);
  GetUiState().SubscribeUiEvent(*this, UiEvent::Composite);
}

bool CApplication::AttachRootView(CView& root) {
  DetachRootView();
  auto frame = gfx::Bitmap::Create(root.GetWidth(), root.GetHeight());
  if (!frame) return false;
  Frame_ = std::move(*frame);
  RootView_ = &root;
  RequestRender(root);
  return true;
}

void CApplication::DetachRootView() {
  RootView_ = nullptr;
  Frame_ = {};
  Dirty_.Clear();
}

void CApplication::RequestRender(CView& view) { view.Invalidate(); }

void CApplication::AddDirtyRect(CView& view) {
  if (RootView_) AddDirtyRect(CCompositor{*RootView_, Frame_}.Touch(view));
}

void CApplication::AddDirtyRect(const gfx::IntRect& area) {
  Dirty_.Add(area, GetScreenRect());
  GetUiState().CompositeRequested = !Dirty_.Rects().empty();
}

void CApplication::HandleUiEvent(UiEvent event) {
  if (!RootView_) return;
  if (event == UiEvent::Render) CCompositor{*RootView_, Frame_}.Render();
  if (event == UiEvent::Composite) Composite(*RootView_);
}

void CApplication::Composite(CView& root) {
  CCompositor compositor{root, Frame_};
  // A blur spreads over the whole frame, and so does its going away.
  const bool blurredBefore = std::exchange(Blurred_, compositor.HasBackdropBlur());
  if (Blurred_ || blurredBefore) Dirty_.Add(GetScreenRect(), GetScreenRect());

  for (const gfx::IntRect& area : Dirty_.Rects()) compositor.Composite(area);
  GetScreenBuffer().WriteRects(Dirty_.Rects(), Frame_);
  Dirty_.Clear();
}

CApplication& GetApplication() {
  static CApplication application;
  return application;
}
