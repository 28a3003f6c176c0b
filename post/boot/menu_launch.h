// What surrounds a loader that the user starts from the menus, setup's or the boot menu at
// start-up, in text mode or graphical: the same steps for all of them.
#pragma once

#include "engine/questions/taken_values.h"
#include "textui/upcalls.h"

// While it lives, a loader may start: no driver holds an edit that was not saved, the update's
// connection is closed, and the screen is lent. When the unsaved edits cannot be withheld from the
// drivers, nothing is lent, the user is told, and nothing may start.
class [[nodiscard]] MenuLaunch {
 public:
  explicit MenuLaunch(LoaderScreen& screen);
  MenuLaunch(const MenuLaunch&) = delete;
  MenuLaunch& operator=(const MenuLaunch&) = delete;
  ~MenuLaunch();

  bool MayStart() const { return Lent_; }

 private:
  // First, so that a driver that keeps its value is named on the screen that the user knows.
  UnsavedValuesWithheld Withheld_;
  LoaderScreen& Screen_;
  bool Lent_ = false;
};

// Whether the failure of a load is told by setup, which chose the file, in place of the start-up's
// box, which offers the next boot device: one failure gives one box.
bool SetupTellsLoadFailures();
