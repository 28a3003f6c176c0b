// The time base of the user interface: the processor's time-stamp counter, timed against a clock
// that a descheduled processor cannot skew.
#pragma once

#include <cstdint>

// Measured at the first call, which waits for 10 ms on a board with an ACPI timer (and again for a
// span that a pause of the machine spoilt) and for about 60 ms on one without. Checked again from
// then on. Never 0.
uint64_t GetTscTicksPerSecond();

// Converts a difference of two readings of the counter.
uint64_t TicksToNanoseconds(uint64_t ticks);

// Milliseconds since the counter started. Never goes back, not even when a check corrects the rate.
uint64_t NowMilliseconds();
