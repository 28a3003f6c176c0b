// Loads a fan's curve into the hardware monitor, where it takes effect at once.
#pragma once

#include <cstddef>

#include "platform/protocols/fan_profiles.h"

// Fans count from 0. With `fanOff` the manual curve stops the fan below its first movable point.
void ApplyFanProfileToChip(size_t fan, const FAN_PROFILE& curves, FanMode mode, bool fanOff);

// Switches a chassis fan's header between the two ways of driving it.
void SetFanHeaderMode(size_t fan, bool pwm);
