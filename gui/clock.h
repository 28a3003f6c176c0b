// The time base of the user interface: the processor's time-stamp counter.
#pragma once

#include <cstdint>

// Measured over one millisecond at the first call. Never 0.
uint64_t GetTscTicksPerSecond();

// Converts a reading of the counter, or the difference of two.
uint64_t TicksToMilliseconds(uint64_t ticks);
uint64_t TicksToNanoseconds(uint64_t ticks);

uint64_t NowMilliseconds();
