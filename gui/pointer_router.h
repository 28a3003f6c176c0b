// Finds the view under the pointer and hands it presses, releases, clicks, hovering and drags.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/ui_state.h"
#include "gui/view.h"

class CPointerRouter final : public CPointerListener {
 public:
  CPointerRouter();

  void OnMove(int32_t x, int32_t y) override;
  void OnLeftDown(int32_t x, int32_t y) override;
  // A click is a press and a release close to it, with no move reported in between.
  void OnLeftUp(int32_t x, int32_t y) override;
  void OnRightDown(int32_t x, int32_t y) override;
  void OnRightUp(int32_t x, int32_t y) override;
  void OnThirdDown(int32_t x, int32_t y) override;
  void ResetHover() override { HoverView_ = nullptr; }

  // The next release is no click.
  void CancelClick() { PressPoint_.reset(); }

  WeakRef<CView> HitRoot;  // where hit tests start
  bool Disabled = false;

 private:
  struct Point {
    int32_t X;
    int32_t Y;
  };

  bool IsActive() const { return !Disabled && HitRoot.get(); }
  CView* HitTest(int32_t x, int32_t y) const;

  WeakRef<CView> PressedView_;
  bool PressedWithRight_ = false;
  WeakRef<CView> HoverView_;
  bool Hovering_ = false;  // stays set when the hovered view goes away without being left
  std::optional<Point> PressPoint_;
};

CPointerRouter& GetPointerRouter();
