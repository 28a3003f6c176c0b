// Holds a page, or a panel of one: moves the focus among its children, ticks, and slides in.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/controls/control.h"
#include "gui/controls/refresh_pause.h"
#include "gui/timers.h"

// What the arrow keys do. Unless it says otherwise, Left and Up go back, Right and Down go on.
enum class NavigationMode : uint8_t {
  Wrap,
  PassOnAtEnds,
  TabRing,      // Left and Right pass on at the ends, Tab cycles, Up and Down do nothing
  TopRow,       // wraps; Down leaves, Up does nothing
  BottomRow,    // wraps; Up leaves, Down does nothing
  MiddleRow,    // wraps; Up and Down leave
  ClosedRow,    // stops at the ends; Up and Down do nothing
  Transparent,  // leaves everything to the container around it
};

// Reports Tick, and the keys that nothing on the page has used.
class CPageContainer : public CControl {
 public:
  static constexpr OwnerTag kOwnerTag{"CPageContainer"};

  CPageContainer();

  // Slides the page in from the right or, when it is Outgoing, fades it out and hides it.
  void PlaySlideIn();

  bool OnKey(KeyAction action) override;
  void OnNotify(Notification code) override;
  void OnTimer(uint32_t /*parameter*/) override { ReportTick(); }

  bool Outgoing = false;  // cleared when the transition ends

 protected:
  static constexpr uint32_t kSlideMilliseconds = 400;

  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void OnStep(uint32_t cookie, double t) override;
  void OnFinished(uint32_t cookie) override;

  CUiTimer StartTickTimer(uint32_t period);

 private:
  void ReportTick() { Report(ControlEvent::Tick); }
  bool MoveFocusByKey(KeyAction action);
  bool FocusLast();
  void Navigate(Notification key);
  void NavigateTabRing(Notification key);

  NavigationMode Mode_ = NavigationMode::PassOnAtEnds;
  CUiTimer Timer_;
  CAnimator PageAnimator_;
  CRefreshPause RefreshPause_;
  struct Home {
    int32_t X;
    int32_t Y;
  };
  std::optional<Home> Home_;  // where the page stood at its first transition
};
