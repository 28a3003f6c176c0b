#include "gui/clock.h"

#include <algorithm>
#include <bit>

#include "gui/tsc_calibration.h"
#include "platform/processor.h"

namespace {

constexpr uint64_t kMicrosecondsPerSecond = 1'000'000;
constexpr uint64_t kMicrosecondsPerMillisecond = 1'000;
constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

// A number of this many bits can be multiplied by a thousand million without overflow.
constexpr int kSafeRemainderBits = 34;

// The time is BaseMicroseconds plus the counter's ticks since BaseTicks at TicksPerSecond. A new
// rate starts a new base where the clock last stood, so that the clock never jumps, and the time
// since then is counted at the new rate.
struct Clock {
  uint64_t TicksPerSecond = 0;  // 0 until the first call has measured it.
  uint64_t BaseTicks = 0;
  uint64_t BaseMicroseconds = 0;
  uint64_t LastTicks = 0;  // Of the last reading that the clock gave.
};

constinit Clock gClock;

uint64_t ConvertTicks(uint64_t ticks, uint64_t unitsPerSecond, uint64_t frequency) {
  const uint64_t remainder = ticks % frequency;
  const int shift =
      std::max<int>(0, static_cast<int>(std::bit_width(remainder)) - kSafeRemainderBits);
  return ticks / frequency * unitsPerSecond +
         (remainder >> shift) * unitsPerSecond / (frequency >> shift);
}

uint64_t MicrosecondsAt(uint64_t ticks) {
  // A counter that started again, as on a machine that was powered on anew, starts a new base.
  if (ticks < gClock.BaseTicks) gClock.BaseTicks = ticks;
  return gClock.BaseMicroseconds +
         ConvertTicks(ticks - gClock.BaseTicks, kMicrosecondsPerSecond, gClock.TicksPerSecond);
}

void FollowChecks(uint64_t now) {
  const uint64_t checked = CheckTscRate(gClock.TicksPerSecond, now);
  if (checked == 0 || checked == gClock.TicksPerSecond) return;
  const uint64_t last = std::min(gClock.LastTicks, now);
  gClock.BaseMicroseconds = MicrosecondsAt(last);
  gClock.BaseTicks = last;
  gClock.TicksPerSecond = checked;
}

}  // namespace

uint64_t GetTscTicksPerSecond() {
  // The clock counts from the counter's start, as if it had run at the first rate all along.
  if (gClock.TicksPerSecond == 0) gClock = {.TicksPerSecond = MeasureTscRate()};
  return gClock.TicksPerSecond;
}

uint64_t TicksToNanoseconds(uint64_t ticks) {
  return ConvertTicks(ticks, kNanosecondsPerSecond, GetTscTicksPerSecond());
}

uint64_t NowMilliseconds() {
  GetTscTicksPerSecond();
  const uint64_t now = ReadTimeStampCounter();
  FollowChecks(now);
  gClock.LastTicks = now;
  return MicrosecondsAt(now) / kMicrosecondsPerMillisecond;
}
