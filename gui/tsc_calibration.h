// Times the processor's time-stamp counter against a clock that a descheduled processor cannot
// skew: the board's ACPI timer, or else the firmware's timer.
#pragma once

#include <cstdint>

// The counter's ticks per second, measured now, which starts the checks. Never 0.
uint64_t MeasureTscRate();

// A better rate than `current`, when a check has found one since the last call; else 0. `now` is a
// reading of the counter that the caller has just taken.
uint64_t CheckTscRate(uint64_t current, uint64_t now);
