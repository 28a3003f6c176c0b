// The keyboard focus: which views can take it, in what order, and where a key goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "gui/ui_state.h"
#include "gui/view.h"

// The focus order is the order of registration.
enum class FocusMove : uint8_t {
  Previous = 1,  // the nearest enabled view before the focused one
  Next,
  First,  // enabled or not
  Last,
  LastEnabled,
  FirstEnabled,
  Current,
};

class CFocusManager final : public CKeyListener {
 public:
  CFocusManager();

  // To the focused view, then its ancestors; without a focus, to the default key target.
  void HandleKey(KeyAction action) override;

  // Adds the view at the end of the order, or only changes whether it is enabled.
  void RegisterFocusable(CView& view, bool enabled) override;
  // Takes a view out of the order without telling it.
  void Unregister(CView& view);
  // Makes the registered ones among `views` follow one another, where the earliest of them stood.
  void ReorderFocusables(std::span<CView* const> views);
  // Registers `views` as enabled, right after a registered view.
  void InsertFocusables(CView& after, std::span<CView* const> views);
  void RemoveFocusables(std::span<CView* const> views);
  // Drops the focus and empties the order.
  void ClearFocus() override;
  size_t Count() const { return Count_; }

  // Nothing for a view that is not registered as enabled. The focused view loses and regains it.
  void SetFocus(CView& view) override;
  void FocusFirst() override;
  // Focuses the first enabled view, unless an enabled one has the focus.
  void EnsureFocus();
  void DropFocus(CView& view);

  CView* GetFocusedView() const { return Focused_; }
  // Only finds the view that a move would reach; null when there is none.
  CView* MoveFocus(FocusMove move) const;

 private:
  using Order = LinkedList<CView, &CView::FocusLink_>;

  static CView* FindEnabled(CView* start, Direction way);
  bool CanFocus(const CView& view) const { return Order_.Contains(view) && view.FocusEnabled_; }
  void Link(CView* anchor, CView& view);
  void TakeFocusAway();

  Order Order_;
  size_t Count_ = 0;
  CView* Focused_ = nullptr;   // always in the order, which a view leaves with the tree
  bool LossReported_ = false;  // the focused view is being told that it loses the focus
};

CFocusManager& GetFocusManager();

// The view that gained the focus last. As Notification::FocusGained climbs, each container
// remembers it as its focus child and puts its own view here.
extern constinit WeakRef<CView> gFocusedControlView;
