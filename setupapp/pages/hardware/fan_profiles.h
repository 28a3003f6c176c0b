// The curves of the three fans, which count from 0: made from the pending settings, published to
// other drivers, and turned back into settings and chip registers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/fan_chip.h"
#include "platform/protocols/fan_profiles.h"

// Both round to nearest.
constexpr int32_t PercentToDuty(int32_t percent) { return (percent * kFullDuty + 50) / 100; }
constexpr int32_t DutyToPercent(int32_t duty) { return (200 * duty + kFullDuty) / (2 * kFullDuty); }

// Reads the settings and the calibration again. The first call installs FAN_PROFILES_PROTOCOL.
EFI_STATUS BuildFanProfiles();

const FAN_PROFILE& GetFanProfile(size_t fan);

// Spreads the temperatures out, so that no two points coincide and none lies above the top.
void ClampManualCurve(FAN_CURVE& curve, int32_t lowestTemperature);

// Gives a fan the curves of that type, and switches its header. The processor's type counts as DC.
void SelectFanTemplate(size_t fan, FanType type);

struct FanSetting {
  FanMode Mode = FanMode::Standard;
  FanType Type = FanType::Dc;
  // These two count in the manual mode only.
  FAN_CURVE Manual{};
  bool FanOff = false;
};

// The settings wait for the next save, but the chip changes at once.
void ApplyFanSetting(size_t fan, const FanSetting& setting);

// Has the hardware monitor's driver find each fan's lowest duty, and builds the profiles again.
void CalibrateFans();

// A copy whose curves are in the pixels of a graph that spans 0 to 100 degrees and per cent.
FAN_PROFILE FanCurvesToGraph(FAN_PROFILE profile, int32_t width, int32_t height);
FAN_CURVE GraphToFanProfile(FAN_CURVE points, int32_t width, int32_t height);
