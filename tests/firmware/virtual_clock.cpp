#include "tests/firmware/virtual_clock.h"

namespace firmware {

void VirtualClock::Advance(Duration time) {
  const Duration target = Now_ + time;
  // An action may stall, and so carry the clock past the target.
  while (!Alarms_.empty() && Alarms_.begin()->first.first <= target) {
    const auto alarm = Alarms_.extract(Alarms_.begin());
    Now_ = std::max(Now_, alarm.key().first);
    alarm.mapped()();
  }
  Now_ = std::max(Now_, target);
}

VirtualClock::Alarm VirtualClock::After(Duration delay, std::function<void()> action) {
  const Alarm alarm{Now_ + delay, ++AlarmCount_};
  Alarms_.emplace(alarm, std::move(action));
  return alarm;
}

EFI_STATUS VirtualClock::Stall(size_t microseconds) {
  Wait(std::chrono::microseconds{microseconds} + StallOverrun);
  JustStalled_ = true;
  return EFI_SUCCESS;
}

uint64_t VirtualClock::ReadTimeStamp() {
  // The reading after a stall is free, so that code which calibrates the counter gets it exactly.
  constexpr std::chrono::microseconds kReadingTime{100};
  if (!std::exchange(JustStalled_, false)) Wait(kReadingTime);
  static_assert(Duration::period::den == kTimeStampHertz);
  return static_cast<uint64_t>(Now_.count());
}

uint32_t VirtualClock::ReadAcpiTimer() const {
  constexpr uint64_t kAcpiTimerHertz = 3'579'545;
  constexpr uint32_t kAcpiTimerMask = 0xFFFFFF;
  const auto nanoseconds = static_cast<unsigned __int128>(Now_.count());
  return static_cast<uint32_t>(nanoseconds * kAcpiTimerHertz / kTimeStampHertz) & kAcpiTimerMask;
}

void VirtualClock::Wait(Duration time) {
  Waited_ += time;
  if (Waited_ > Patience) {
    NoteProgress();
    Power_.Stop(Ending::Stuck);
  }
  Advance(time);
}

}  // namespace firmware
