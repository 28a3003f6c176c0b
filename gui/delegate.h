// Deferred reactions to changes of a view: a delegate is signalled inside a setter, and runs later
// from the loop, once, however often it was signalled.
#pragma once

#include <cstdint>

#include "gui/callback.h"
#include "gui/linked_list.h"

class CView;

// A delegate fires when its mask shares a bit with the event. The last two overlap the others on
// purpose: whoever waits for YChanged also hears that the children were arranged.
enum class ViewEvent : uint8_t {
  XChanged = 0x01,
  YChanged = 0x02,
  WidthChanged = 0x04,
  HeightChanged = 0x08,
  SizeChanged = WidthChanged | HeightChanged,
  MarkedDirty = 0x10,
  BroughtToFront = MarkedDirty | XChanged,
  Arranged = MarkedDirty | YChanged,
};

constexpr bool Overlaps(ViewEvent mask, ViewEvent event) {
  return (static_cast<uint8_t>(mask) & static_cast<uint8_t>(event)) != 0;
}

// A member of the object that it calls. It watches at most one view (CView::AddDelegate), and
// either may be destroyed first.
class CEventDelegate {
 public:
  explicit CEventDelegate(Callback<> action) : Action_(action) {}
  CEventDelegate(const CEventDelegate&) = delete;
  CEventDelegate& operator=(const CEventDelegate&) = delete;
  ~CEventDelegate();

  void Signal();

 private:
  friend class CDelegateList;
  friend class CView;

  Callback<> Action_;
  ListLink<CEventDelegate> PendingLink_;
  ListLink<CEventDelegate> ViewLink_;
  CView* View_ = nullptr;
  ViewEvent Mask_{};
};

// Runs the signalled delegates in the order of their signals, and those that they signal in turn.
void RunPendingDelegates();
