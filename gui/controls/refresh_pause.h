// Lets a control hold off the timed refresh of question values while it is open or sliding.
#pragma once

#include <cstdint>

// Read by the setup application; written only through CRefreshPause.
inline constinit bool gRefreshAllowed = true;

class CRefreshPause {
 public:
  CRefreshPause() = default;
  CRefreshPause(const CRefreshPause&) = delete;
  CRefreshPause& operator=(const CRefreshPause&) = delete;
  ~CRefreshPause() { Hold(false); }

  void Hold(bool hold) {
    if (hold == Held_) return;
    Held_ = hold;
    Holders_ += hold ? 1 : -1;
    gRefreshAllowed = Holders_ == 0;
  }

 private:
  static inline constinit int32_t Holders_ = 0;

  bool Held_ = false;
};
