// The scrolling list of the setup pages: stacks its children, moves the focus among them, and keeps
// the focused one in sight.
#pragma once

#include <cstdint>

#include "gui/controls/list_arranger.h"
#include "gui/controls/scrolling_container.h"

class CVerticalListContainer final : public CScrollingContainer {
 public:
  static constexpr OwnerTag kOwnerTag{"CVerticalListContainer"};

  CVerticalListContainer() : CScrollingContainer(DragAxes::Y) {}

  // Scrolls to the end and makes the last row the one that keys go on from; the focus stays.
  void ShowLastRow();

  bool OnKey(KeyAction action) override;
  void OnNotify(Notification code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Build() override;
  void FinishProperties() override;

  void Step(Direction way);
  CView* ScrollToEnd(Direction inward);
  void TurnPage(Direction way);
  int32_t PageDistance(Direction way) const;
  void Reveal(const CView& target);

  CListArranger Arranger_{Axis::Vertical};
};
