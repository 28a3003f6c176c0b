// Stands in the display tree for the window of another driver: shows its pixels under a title
// strip, by which the user can drag it around.
#pragma once

#include <cstdint>
#include <span>

#include "gui/controls/control.h"
#include "platform/protocols/popup_window.h"

class CPopupWindowHost final : public CControl {
 public:
  explicit CPopupWindowHost(POPUP_WINDOW_PROTOCOL& window) : Window_(window) {}

  // Where the window says it is; empty when it does not say.
  gfx::IntRect GetWindowBounds() const;
  // Takes the window's place and size, and the given pixels or else those that the window has.
  void SyncWithWindow(std::span<const gfx::Pixel> pixels = {});
  bool IsPressed() const { return Pressed_; }

  CView* GetChildHostView() const override { return ImageView_; }
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  bool Build() override;
  void CoverWindow(const gfx::IntRect& window);

  POPUP_WINDOW_PROTOCOL& Window_;
  CView* ImageView_ = nullptr;
  bool Pressed_ = false;
};

// The one host, once the setup application has made it.
inline constinit WeakRef<CPopupWindowHost> gPopupWindowHost;
