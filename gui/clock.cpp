#include "gui/clock.h"

#include <algorithm>
#include <bit>

#include "platform/processor.h"
#include "platform/services.h"

namespace {

constexpr uint64_t kMillisecondsPerSecond = 1'000;
constexpr uint64_t kMicrosecondsPerMillisecond = 1'000;
constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

// A number of this many bits can be multiplied by a thousand million without overflow.
constexpr int kSafeRemainderBits = 34;

uint64_t MeasureTicksPerSecond() {
  const uint64_t start = ReadTimeStampCounter();
  gBS->Stall(kMicrosecondsPerMillisecond);
  return std::max<uint64_t>(ReadTimeStampCounter() - start, 1) * kMillisecondsPerSecond;
}

uint64_t ConvertTicks(uint64_t ticks, uint64_t unitsPerSecond) {
  const uint64_t frequency = GetTscTicksPerSecond();
  const uint64_t remainder = ticks % frequency;
  const int shift =
      std::max<int>(0, static_cast<int>(std::bit_width(remainder)) - kSafeRemainderBits);
  return ticks / frequency * unitsPerSecond +
         (remainder >> shift) * unitsPerSecond / (frequency >> shift);
}

}  // namespace

uint64_t GetTscTicksPerSecond() {
  static const uint64_t frequency = MeasureTicksPerSecond();
  return frequency;
}

uint64_t TicksToMilliseconds(uint64_t ticks) { return ConvertTicks(ticks, kMillisecondsPerSecond); }

uint64_t TicksToNanoseconds(uint64_t ticks) { return ConvertTicks(ticks, kNanosecondsPerSecond); }

uint64_t NowMilliseconds() { return TicksToMilliseconds(ReadTimeStampCounter()); }
