#include "gui/tsc_calibration.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/event.h"
#include "platform/processor.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace {

constexpr uint64_t kMillisecondsPerSecond = 1'000;
constexpr uint64_t kMicrosecondsPerMillisecond = 1'000;
constexpr uint64_t kTimerUnitsPerMillisecond = 10'000;

// How often a wait looks at its clock, and how long it waits for one that does not move.
constexpr uint64_t kPollMicroseconds = 20;
constexpr uint64_t kPatienceMicroseconds = 1'000 * kMicrosecondsPerMillisecond;

// The ACPI timer counts on at a fixed rate, whatever the processor does, so a reading of both
// counters at once and another one later give the rate over any span: a pause in between only
// makes it longer. Only its low 24 bits are read, which every such timer has.
constexpr uint64_t kAcpiTimerHertz = 3'579'545;
constexpr uint32_t kAcpiTimerMask = 0xFFFFFF;
constexpr uint64_t kAcpiTimerPeriod = uint64_t{kAcpiTimerMask} + 1;
constexpr uint64_t kAcpiFirstSpanCounts = kAcpiTimerHertz / 100;  // 10 ms
constexpr uint64_t kAcpiCheckMilliseconds = 1000;
// A pause of the whole machine longer than one period of the timer (4.69 s) hides whole periods
// from it, and makes a span at least twice as long by the processor's counter as by the timer.
// Two parts of one span, or a check's span and the rate under check, that differ by more than an
// eighth are taken for such a span, and the measurement is made again.
constexpr uint64_t kRateToleranceParts = 8;
constexpr int kMeasurementAttempts = 4;
// Of these readings of the pair, the one whose two looks at the time-stamp counter lie closest.
constexpr int kReadingAttempts = 3;

// The firmware's timer has only its events: the counter is read as one fires, and a processor
// descheduled just then adds its pause to the span. The first span holds up the first user of the
// clock, so it is short; the checks that follow are ten times as long and take the middle one of
// their last three spans, so that one late notification changes nothing.
constexpr uint64_t kTimerFirstSpanMilliseconds = 50;
constexpr uint64_t kTimerCheckMilliseconds = 500;
constexpr size_t kSpansCompared = 3;

// Without either, as a last resort, over a stall.
constexpr uint64_t kStallSpanMicroseconds = 10'000;
constexpr uint64_t kMicrosecondsPerSecond = kMillisecondsPerSecond * kMicrosecondsPerMillisecond;

enum class Reference : uint8_t { None, AcpiTimer, FirmwareTimer };

struct Reading {
  uint64_t Ticks;
  uint32_t Counts;
};

// The timer's counts from the first reading to the last, gathered a check at a time: each check's
// span is short enough that the rate under check counts its periods right.
struct AcpiCheck {
  Reading Origin;
  Reading Last;
  uint64_t Counts;
};

// Kept by the firmware timer's notification function, at TPL_NOTIFY.
struct TimerCheck {
  uint64_t LastTicks = 0;
  std::array<uint64_t, kSpansCompared> Spans{};
  size_t Count = 0;
};

constinit Reference gReference = Reference::None;
constinit AcpiCheck gAcpiCheck{};
constinit TimerCheck gTimerCheck;
// What the timer's check has found, for the code that it interrupts: one word, written whole.
constinit volatile uint64_t gTimerCheckedRate = 0;

// a * b / c for a `c` that is not 0, without overflow while the quotient fits.
uint64_t MultiplyDivide(uint64_t a, uint64_t b, uint64_t c) { return a / c * b + a % c * b / c; }

uint64_t PerSecond(uint64_t ticks, uint64_t spanMilliseconds) {
  return std::max<uint64_t>(ticks * kMillisecondsPerSecond / spanMilliseconds, 1);
}

Reading ReadBoth() {
  Reading best{};
  uint64_t closest = UINT64_MAX;
  for (int attempt = 0; attempt < kReadingAttempts; ++attempt) {
    const uint64_t before = ReadTimeStampCounter();
    const uint32_t counts = ReadPort32(kAcpiTimerPort) & kAcpiTimerMask;
    const uint64_t after = ReadTimeStampCounter();
    if (after - before >= closest) continue;
    closest = after - before;
    best = {before + closest / 2, counts};
  }
  return best;
}

uint64_t WrappedCounts(const Reading& from, const Reading& to) {
  return (to.Counts - from.Counts) & kAcpiTimerMask;
}

// The ACPI timer's counts between two readings, with as many of its wraps as the time-stamp
// counter, at `ticksPerSecond`, says have passed.
uint64_t CountsBetween(const Reading& from, const Reading& to, uint64_t ticksPerSecond) {
  const uint64_t wrapped = WrappedCounts(from, to);
  const uint64_t expected = MultiplyDivide(to.Ticks - from.Ticks, kAcpiTimerHertz, ticksPerSecond);
  const uint64_t periods =
      expected > wrapped ? (expected - wrapped + kAcpiTimerPeriod / 2) / kAcpiTimerPeriod : 0;
  return wrapped + periods * kAcpiTimerPeriod;
}

uint64_t RateBetween(const Reading& from, const Reading& to, uint64_t counts) {
  return std::max<uint64_t>(MultiplyDivide(to.Ticks - from.Ticks, kAcpiTimerHertz, counts), 1);
}

bool RatesAgree(uint64_t first, uint64_t second) {
  const auto [low, high] = std::minmax(first, second);
  return high - low <= low / kRateToleranceParts;
}

// The first reading after `start` that lies a whole first span after it by the timer.
std::optional<Reading> AwaitFirstSpanEnd(const Reading& start) {
  for (uint64_t waited = 0; waited <= kPatienceMicroseconds; waited += kPollMicroseconds) {
    const Reading end = ReadBoth();
    if (WrappedCounts(start, end) >= kAcpiFirstSpanCounts) return end;
    gBS->Stall(kPollMicroseconds);
  }
  return std::nullopt;
}

// The rate over one span, and whether its first millisecond and the rest of it agree on it.
struct Span {
  uint64_t Rate;
  bool Whole;
};

std::optional<Span> MeasureSpan() {
  const Reading start = ReadBoth();
  // It moves by thousands in a millisecond; a port with nothing behind it stays as it is.
  gBS->Stall(kMicrosecondsPerMillisecond);
  const Reading middle = ReadBoth();
  const uint64_t early = WrappedCounts(start, middle);
  if (early == 0) return std::nullopt;
  const auto end = AwaitFirstSpanEnd(start);
  if (!end) return std::nullopt;
  const uint64_t late = WrappedCounts(middle, *end);
  const uint64_t counts = WrappedCounts(start, *end);
  gAcpiCheck = {.Origin = start, .Last = *end, .Counts = counts};
  return Span{.Rate = RateBetween(start, *end, counts),
              .Whole = late != 0 && RatesAgree(RateBetween(start, middle, early),
                                               RateBetween(middle, *end, late))};
}

// 0 when the board has no such timer, or it does not move. Where no span comes out whole, the last
// one stands, for the checks to correct.
uint64_t MeasureOnAcpiTimer() {
  if (kAcpiTimerPort == 0) return 0;
  uint64_t rate = 0;
  for (int attempt = 0; attempt < kMeasurementAttempts; ++attempt) {
    const auto span = MeasureSpan();
    if (!span) return 0;
    rate = span->Rate;
    if (span->Whole) break;
  }
  return rate;
}

// Over the whole time since the first reading, which makes the rate more exact with every check.
// A check whose own span disagrees with the rate under check finds that rate wrong, however it came
// about, and measures it again.
uint64_t CheckOnAcpiTimer(uint64_t current, uint64_t now) {
  if (now - gAcpiCheck.Last.Ticks < current / kMillisecondsPerSecond * kAcpiCheckMilliseconds)
    return 0;
  const Reading reading = ReadBoth();
  const uint64_t counts = CountsBetween(gAcpiCheck.Last, reading, current);
  if (counts == 0) return 0;
  if (!RatesAgree(RateBetween(gAcpiCheck.Last, reading, counts), current)) {
    if (const uint64_t measured = MeasureOnAcpiTimer()) return measured;
    // The timer has stopped: gathered anew from here, by the rate that the clock has.
    gAcpiCheck = {.Origin = reading, .Last = reading, .Counts = 0};
    return 0;
  }
  gAcpiCheck.Last = reading;
  gAcpiCheck.Counts += counts;
  return RateBetween(gAcpiCheck.Origin, reading, gAcpiCheck.Counts);
}

void OnCheckTimer(EFI_EVENT event, void* /*context*/) {
  // Set again before the counter is read: the next span then starts at this tick of the timer,
  // however late this function runs after it.
  gBS->SetTimer(event, TimerRelative, kTimerCheckMilliseconds * kTimerUnitsPerMillisecond);
  const uint64_t now = ReadTimeStampCounter();
  std::shift_left(gTimerCheck.Spans.begin(), gTimerCheck.Spans.end(), 1);
  gTimerCheck.Spans.back() = now - std::exchange(gTimerCheck.LastTicks, now);
  if (++gTimerCheck.Count < kSpansCompared) return;
  std::array<uint64_t, kSpansCompared> sorted = gTimerCheck.Spans;
  std::sort(sorted.begin(), sorted.end());
  gTimerCheckedRate = PerSecond(sorted[kSpansCompared / 2], kTimerCheckMilliseconds);
}

// Waits for a timer that has no notification function, which works at every priority level that
// lets the timer's interrupt through. False when it has not fired in time, as stalls count it.
bool AwaitTimer(Event& timer) {
  for (uint64_t waited = 0; !timer.HasFired(); waited += kPollMicroseconds) {
    if (waited > kPatienceMicroseconds) return false;
    gBS->Stall(kPollMicroseconds);
  }
  return true;
}

// The rate over the first span, with the check started at its end; 0 when the timer cannot be used.
uint64_t MeasureFirstTimerSpan(Event& check) {
  Event timer = Event::Timer();
  // A relative time of 0 fires at the timer's next tick, where the span then starts.
  if (EFI_ERROR(timer.StartOnce(0)) || !AwaitTimer(timer)) return 0;
  if (EFI_ERROR(timer.StartOnce(kTimerFirstSpanMilliseconds))) return 0;
  const uint64_t start = ReadTimeStampCounter();
  if (!AwaitTimer(timer)) return 0;
  if (EFI_ERROR(check.StartOnce(kTimerCheckMilliseconds))) check.Close();
  const uint64_t end = ReadTimeStampCounter();
  gTimerCheck = {.LastTicks = end};
  return PerSecond(end - start, kTimerFirstSpanMilliseconds);
}

uint64_t MeasureOnFirmwareTimer() {
  Event check = Event::Timer(OnCheckTimer, nullptr, TPL_NOTIFY);
  const uint64_t rate = MeasureFirstTimerSpan(check);
  if (rate == 0) return 0;
  // It checks the clock for the rest of the boot.
  check.Release();
  return rate;
}

uint64_t MeasureOnStall() {
  const uint64_t start = ReadTimeStampCounter();
  gBS->Stall(kStallSpanMicroseconds);
  return std::max<uint64_t>(
      (ReadTimeStampCounter() - start) * (kMicrosecondsPerSecond / kStallSpanMicroseconds), 1);
}

}  // namespace

uint64_t MeasureTscRate() {
  if (const uint64_t rate = MeasureOnAcpiTimer()) {
    gReference = Reference::AcpiTimer;
    return rate;
  }
  if (const uint64_t rate = MeasureOnFirmwareTimer()) {
    gReference = Reference::FirmwareTimer;
    return rate;
  }
  gReference = Reference::None;
  return MeasureOnStall();
}

uint64_t CheckTscRate(uint64_t current, uint64_t now) {
  switch (gReference) {
    case Reference::AcpiTimer:
      return CheckOnAcpiTimer(current, now);
    case Reference::FirmwareTimer: {
      const uint64_t checked = gTimerCheckedRate;
      return checked == current ? 0 : checked;
    }
    case Reference::None:
      break;
  }
  return 0;
}
