// A scrolling row or column whose children the user reorders by dragging.
#pragma once

#include <cstdint>

#include "gui/controls/reorder_arranger.h"
#include "gui/controls/scrolling_container.h"

// Also makes the arranged view as long as its children and their margins.
class CStackArranger final : public CReorderArranger {
 public:
  int32_t Start = 0;
  int32_t Spacing = 0;

 private:
  void PlaceChildren(CView& view) override;
  std::optional<int32_t> DragMargin(Axis axis) const override {
    return axis == Orientation ? std::optional{Start} : std::nullopt;
  }
};

// At every release it reports Activate with the view ids of all its children, in their order.
class CScrollStackContainer final : public CScrollingContainer {
 public:
  CScrollStackContainer() : CScrollingContainer(DragAxes::Both) {}

  void ResetScroll();

  // Deals a list of ids out to the children, by position.
  void SetValue(const ControlValue& value) override;

  void OnPointerUp(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnNotify(Notification code) override;
  void OnWidthChanged() override { FitParts(); }
  void OnHeightChanged() override { FitParts(); }

 private:
  bool Build() override;
  void FinishProperties() override;

  void FitParts();
  void ReportOrder();
  bool Step(Direction way);
  bool JumpToEnd(Direction inward);

  CStackArranger Arranger_;
};
