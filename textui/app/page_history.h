// The way by which the user came to the page on the screen, for Esc to retrace.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/vector.h"

class PageHistory {
 public:
  // A step to a page that is on the way already cuts the way back to there, so it has no loops.
  void Record(uint16_t from, uint16_t to);

  // The nearest page before `page` that still exists.
  std::optional<uint16_t> Previous(uint16_t page) const;

  void Clear() { Pages_.Truncate(0); }

 private:
  Vector<uint16_t> Pages_;
};
