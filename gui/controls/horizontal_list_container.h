// A row of tabs or buttons that scrolls to keep the focused one in sight.
#pragma once

#include "gui/controls/list_arranger.h"
#include "gui/controls/scrolling_container.h"

class CHorizontalListContainer final : public CScrollingContainer {
 public:
  static constexpr OwnerTag kOwnerTag{"CHorizontalListContainer"};

  CHorizontalListContainer() : CScrollingContainer(DragAxes::X) { SetOwner(&kOwnerTag); }

  // Moves the focus on from the child that had it last. False when there is nowhere to go.
  bool MoveFocus(Direction way);

  bool OnKey(KeyAction action) override;
  void OnNotify(Notification code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;

  bool FocusAndReveal(CView* target, const CView* toReveal);

  CListArranger Arranger_{Axis::Horizontal};
  bool ActivateOnFocusMove_ = false;
  bool NoWrap_ = false;
};
