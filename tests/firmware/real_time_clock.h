// The calendar clock and its wake-up time. It runs with the virtual clock.
#pragma once

#include "tests/firmware/virtual_clock.h"

namespace firmware {

class RealTimeClock : Pinned {
 public:
  static constexpr EFI_TIME kPowerOnTime{2024, 3, 15, 10, 30, 0, 0, 0, EFI_UNSPECIFIED_TIMEZONE,
                                         0,    0};

  explicit RealTimeClock(VirtualClock& clock);

  // Counts the calls of all four services; a planned failure is EFI_DEVICE_ERROR.
  FailurePlan Failures;
  bool WakeupEnabled = false;
  EFI_TIME WakeupTime = kPowerOnTime;

  EFI_TIME Now() const;
  void Set(const EFI_TIME& time);

  EFI_STATUS GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities);
  EFI_STATUS SetTime(const EFI_TIME* time);
  EFI_STATUS GetWakeupTime(bool* enabled, bool* pending, EFI_TIME* time);
  EFI_STATUS SetWakeupTime(bool enable, const EFI_TIME* time);

 private:
  VirtualClock& Clock_;
  EFI_TIME LastSet_{};
  Duration SetAt_{};
};

}  // namespace firmware
