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
  Wait(std::chrono::microseconds{microseconds});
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

void VirtualClock::Wait(Duration time) {
  Waited_ += time;
  if (Waited_ > Patience) {
    NoteProgress();
    Power_.Stop(Ending::Stuck);
  }
  Advance(time);
}

}  // namespace firmware
