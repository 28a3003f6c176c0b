// Lays its children out in rows that wrap, and lets the user reorder them by dragging.
#pragma once

#include <cstdint>

#include "gui/controls/reorder_arranger.h"

class CFlowArranger final : public CReorderArranger {
 public:
  int32_t StartX = 0;
  int32_t StartY = 0;
  int32_t SpacingX = 0;
  int32_t SpacingY = 0;

 private:
  void PlaceChildren(CView& view) override;
  std::optional<int32_t> DragMargin(Axis axis) const override {
    return axis == Axis::Vertical ? StartY : StartX;
  }
};

class CFlowContainer final : public CControl {
 public:
  CView* GetChildHostView() const override { return ContentView_; }

  // Ends a drag; the focus order becomes the order from left to right.
  void OnPointerUp(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Build() override;
  void FinishProperties() override;

  CView* ContentView_ = nullptr;
  CFlowArranger Arranger_;
};
