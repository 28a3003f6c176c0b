// A list that slides in from the right when the pointer touches its top right corner, and slides
// away when the pointer leaves it to the left.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/controls/list_arranger.h"

class CAnimatedListContainer final : public CControl {
 public:
  CAnimatedListContainer();

  CView* GetChildHostView() const override { return ContentView_; }

  void OnPointerOver(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnNotify(Notification code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Build() override;
  void FinishProperties() override;
  void OnStep(uint32_t cookie, double t) override;
  void OnFinished(uint32_t cookie) override;

  void Slide(bool in);

  CView* ContentView_ = nullptr;
  CListArranger Arranger_{Axis::Horizontal};
  CAnimator Slide_;
  std::optional<int32_t> HomeX_;  // where the view stood when it was first revealed
  bool Shown_ = false;            // or sliding in
};
