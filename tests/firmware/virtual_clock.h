// The machine's time, which passes only while the code waits or a test says so.
#pragma once

#include <chrono>
#include <functional>
#include <map>

#include "tests/firmware/power_control.h"

namespace firmware {

using Duration = std::chrono::nanoseconds;

class VirtualClock : Pinned {
 public:
  // When an alarm is due, and its place among those that are due together.
  using Alarm = std::pair<Duration, uint64_t>;

  static constexpr uint64_t kTimeStampHertz = 1'000'000'000;

  explicit VirtualClock(PowerControl& power) : Power_(power) {}

  // What one fruitless look at a key or an event takes.
  Duration PollTime = std::chrono::milliseconds{1};
  // How much longer than it asks for each stall takes, as on a processor that its host deschedules.
  Duration StallOverrun{};
  // How long the code may wait, in all, since the last key, before it counts as stuck.
  Duration Patience = std::chrono::minutes{5};

  // Time since power-on.
  Duration Now() const { return Now_; }

  // Lets time pass, and runs the timers and alarms that fall due, each at its own moment.
  void Advance(Duration time);

  // Runs `action` once, from whichever service is letting time pass by then.
  Alarm After(Duration delay, std::function<void()> action);
  void Cancel(const Alarm& alarm) { Alarms_.erase(alarm); }

  // For devices: the code looked for something and found nothing.
  void Poll() { Wait(PollTime); }
  // For devices: the code got what it was waiting for.
  void NoteProgress() { Waited_ = {}; }

  EFI_STATUS Stall(size_t microseconds);
  uint64_t ReadTimeStamp();
  // The ACPI power-management timer: 24 bits at its standard rate. A look at it is free.
  uint32_t ReadAcpiTimer() const;

 private:
  void Wait(Duration time);

  PowerControl& Power_;
  Duration Now_{};
  Duration Waited_{};
  std::map<Alarm, std::function<void()>> Alarms_;
  uint64_t AlarmCount_ = 0;
  bool JustStalled_ = false;
};

}  // namespace firmware
