// Shows that setup is at work, for as long as a task holds the loop: the pointer takes the busy
// picture, and the screen is brought up to date at once so that the user sees it.
#pragma once

class [[nodiscard]] BusyPointer {
 public:
  BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
  ~BusyPointer();
};
