// The round in which a panel reads its sensors: one at each tick, as a sensor is slow to read.
#pragma once

#include <cstddef>

class SensorRotation {
 public:
  explicit constexpr SensorRotation(size_t count) : Count_(count) {}

  void Restart() {
    Next_ = 0;
    RoundEnded_ = false;
  }

  // The sensor to read at this tick.
  size_t Take() {
    const size_t position = Next_;
    Next_ = (Next_ + 1) % Count_;
    RoundEnded_ = Next_ == 0;
    return position;
  }

  // Whether the sensor taken last ended a round, so that the round can be shown whole.
  bool RoundEnded() const { return RoundEnded_; }

 private:
  size_t Count_;
  size_t Next_ = 0;
  bool RoundEnded_ = false;
};
