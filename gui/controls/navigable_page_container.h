// A page whose children form a ring for the arrow keys and Tab: the root of popups and dialogs.
#pragma once

#include <cstdint>

#include "gui/controls/page_container.h"

class CNavigablePageContainer final : public CPageContainer {
 public:
  CNavigablePageContainer();

  // Glides from where the page stands to a new position.
  void SlideTo(int32_t x, int32_t y);

  void OnNotify(Notification code) override;

 private:
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void OnStep(uint32_t cookie, double t) override;

  CUiTimer SecondTimer_;  // the page ticks twice in each period
  CAnimator SlideAnimator_;
  int32_t FromX_ = 0;
  int32_t FromY_ = 0;
  int32_t ToX_ = 0;
  int32_t ToY_ = 0;
};
