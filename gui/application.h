// The application object: owns the frame into which the display tree is composed, and answers the
// loop's two drawing events.
#pragma once

#include "gfx/bitmap.h"
#include "gui/dirty_region.h"
#include "gui/ui_state.h"
#include "gui/view.h"

class CApplication final : public CUiEventSubscriber {
 public:
  CApplication();

  // Shows a tree in a frame of the root's size. False without memory.
  [[nodiscard]] bool AttachRootView(CView& root);
  void DetachRootView();
  CView* GetRootView() const { return RootView_.get(); }
  gfx::IntRect GetScreenRect() const { return Frame_.Bounds(); }
  // What the screen shows, as of the last composition.
  const gfx::Bitmap& GetFrame() const { return Frame_; }

  void RequestRender(CView& view);
  // Has all that the view and its children cover composed again.
  void AddDirtyRect(CView& view);
  void AddDirtyRect(const gfx::IntRect& area);

  void HandleUiEvent(UiEvent event) override;

  WeakRef<CView> CursorView;
  WeakRef<CView> TooltipView;
  WeakRef<CView> DefaultKeyTarget;  // gets the keys while no view has the focus

 private:
  void Composite(CView& root);

  WeakRef<CView> RootView_;
  gfx::Bitmap Frame_;
  CDirtyRegion Dirty_;
  bool Blurred_ = false;
};

CApplication& GetApplication();
