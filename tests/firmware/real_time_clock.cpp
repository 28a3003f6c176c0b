/*
 * Derives the calendar time from two stored values: the time that was last set, and the virtual
 * clock's reading at that moment. Nothing ticks here; Now adds the time that has passed since
 * then. The four services check their arguments first, then consult the failure plan, and only
 * then read or change the state, so a rejected call does not use up a planned failure.
 */
#include "tests/firmware/real_time_clock.h"

namespace firmware {
namespace {

namespace chrono = std::chrono;

chrono::year_month_day DateOf(const EFI_TIME& time) {
  return {chrono::year{time.Year}, chrono::month{time.Month}, chrono::day{time.Day}};
}

// The calendar check also rejects days that a month lacks, such as 29 February 2023. A null time
// is invalid, so callers need no test of their own.
bool IsValid(const EFI_TIME* time) {
  return time && time->Year >= 1900 && time->Year <= 9999 && DateOf(*time).ok() &&
         time->Hour < 24 && time->Minute < 60 && time->Second < 60 &&
         time->Nanosecond < 1'000'000'000;
}

}  // namespace

RealTimeClock::RealTimeClock(VirtualClock& clock) : Clock_(clock) { Set(kPowerOnTime); }

// Turns the set time into a count of seconds, adds the whole seconds since, and splits the sum
// again, so that carries into days, months and years come out right. If 23:59:30 on 28 February
// 2024 was set 45 seconds ago, the result is 00:00:15 on 29 February.
EFI_TIME RealTimeClock::Now() const {
  const chrono::sys_seconds now = chrono::sys_days{DateOf(LastSet_)} +
                                  chrono::hours{LastSet_.Hour} + chrono::minutes{LastSet_.Minute} +
                                  chrono::seconds{LastSet_.Second} +
                                  chrono::floor<chrono::seconds>(Clock_.Now() - SetAt_);
  const auto midnight = chrono::floor<chrono::days>(now);
  const chrono::year_month_day date{midnight};
  const chrono::hh_mm_ss sinceMidnight{now - midnight};

  // Starting from the set value keeps its time zone and daylight fields.
  EFI_TIME time = LastSet_;
  time.Year = static_cast<uint16_t>(int{date.year()});
  time.Month = static_cast<uint8_t>(unsigned{date.month()});
  time.Day = static_cast<uint8_t>(unsigned{date.day()});
  time.Hour = static_cast<uint8_t>(sinceMidnight.hours().count());
  time.Minute = static_cast<uint8_t>(sinceMidnight.minutes().count());
  time.Second = static_cast<uint8_t>(sinceMidnight.seconds().count());
  time.Nanosecond = 0;
  return time;
}

// Both members must change together, since Now measures from SetAt_. The value is not checked
// here; SetTime does that for its callers.
void RealTimeClock::Set(const EFI_TIME& time) {
  LastSet_ = time;
  SetAt_ = Clock_.Now();
}

EFI_STATUS RealTimeClock::GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities) {
  if (!time) return EFI_INVALID_PARAMETER;
  if (Failures.NextFails()) return EFI_DEVICE_ERROR;
  *time = Now();
  if (capabilities) *capabilities = {.Resolution = 1, .Accuracy = 0, .SetsToZero = false};
  // Code may wait by watching the seconds.
  Clock_.Poll();
  return EFI_SUCCESS;
}

EFI_STATUS RealTimeClock::SetTime(const EFI_TIME* time) {
  if (!IsValid(time)) return EFI_INVALID_PARAMETER;
  if (Failures.NextFails()) return EFI_DEVICE_ERROR;
  Set(*time);
  return EFI_SUCCESS;
}

EFI_STATUS RealTimeClock::GetWakeupTime(bool* enabled, bool* pending, EFI_TIME* time) {
  if (!enabled || !pending || !time) return EFI_INVALID_PARAMETER;
  if (Failures.NextFails()) return EFI_DEVICE_ERROR;
  *enabled = WakeupEnabled;
  *pending = false;
  *time = WakeupTime;
  return EFI_SUCCESS;
}

EFI_STATUS RealTimeClock::SetWakeupTime(bool enable, const EFI_TIME* time) {
  // The time may be null when the alarm is switched off. The old WakeupTime then stays, and
  // GetWakeupTime still reports it.
  if (enable && !IsValid(time)) return EFI_INVALID_PARAMETER;
  if (Failures.NextFails()) return EFI_DEVICE_ERROR;
  WakeupEnabled = enable;
  // The standard ignores the time of an alarm that is being switched off.
  if (enable) WakeupTime = *time;
  return EFI_SUCCESS;
}

}  // namespace firmware
