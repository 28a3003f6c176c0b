// The performance mode: one choice that stands for two of the overclocking settings. All of this
// works on the pending values.
#pragma once

#include <array>
#include <cstdint>

#include "platform/bytes.h"

enum class PerformanceMode : uint8_t {
  PowerSaving,
  Normal,
  Optimal,
  Customized,  // the two settings were changed by hand
};

PerformanceMode GetPerformanceMode();
// Another mode than the present one changes the two settings with it.
void SetPerformanceMode(PerformanceMode mode);

// The pending bytes that a change of mode writes: the mode's and its two settings'.
std::array<ByteSpan, 3> GetPerformanceModeBytes();
// The overclocking settings, of which the two are part.
MutableByteSpan FindPendingOverclocking();

// Takes the two settings, as they are, to be those of the mode.
void RecordPerformanceMode();
// Makes the mode Customized if they have changed since.
void SyncPerformanceMode();

// These go round the modes that the processor offers.
PerformanceMode NextPerformanceMode(PerformanceMode mode);
PerformanceMode PreviousPerformanceMode(PerformanceMode mode);
