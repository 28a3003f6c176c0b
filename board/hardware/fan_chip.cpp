/*
 * Simulates a fan controller as three banks of registers in memory and derives each fan's speed
 * from them. A speed is the fan's top speed scaled by a duty, which comes from the fan's own
 * registers once they are programmed and from the curve that setup publishes until then.
 * Calibration runs when its trigger protocol appears and leaves its results in two variables.
 */
#include "board/hardware/fan_chip.h"

#include <algorithm>

#include "forms/board.h"
#include "platform/event.h"
#include "platform/pending_variable.h"
#include "platform/protocols/fan_chip.h"
#include "platform/protocols/fan_profiles.h"
#include "platform/variable.h"

namespace board {
namespace {

using forms::board::kSetupGuid;

// A TopSpeed of 0 stands for an empty header: calibration skips it and its speed is 0 at every
// duty.
struct Fan {
  int32_t TopSpeed;
  // The lowest duty at which it turns, in percent.
  uint8_t DcStart;
  uint8_t PwmStart;
};

constexpr Fan kFans[kFanCount] = {{2400, 24, 16}, {1500, 28, 18}, {}};
constexpr SETUP_HWM_FEATURES kDetected{0, 0, {SETUP_HWM_FEATURES::kPwm, 0}, {}};

constexpr size_t kBankCount = 3;
// With 256 registers to a bank, every 8-bit index is in range and only the bank needs a check. The
// zeros at the start mean that no fan is programmed yet.
constinit std::array<std::array<uint8_t, UINT8_MAX + 1>, kBankCount> gRegisters{};

uint8_t Get(FanRegister at) { return gRegisters[at.Bank][at.Index]; }

EFI_STATUS ReadRegister(uint8_t bank, uint8_t index, uint8_t* value) {
  if (bank >= kBankCount || !value) return EFI_INVALID_PARAMETER;
  *value = gRegisters[bank][index];
  return EFI_SUCCESS;
}

EFI_STATUS WriteRegister(uint8_t bank, uint8_t index, uint8_t value) {
  if (bank >= kBankCount) return EFI_INVALID_PARAMETER;
  gRegisters[bank][index] = value;
  return EFI_SUCCESS;
}

constexpr FAN_CHIP_REGISTER_PROTOCOL kChip{{}, ReadRegister, WriteRegister};

int32_t DutyByRegisters(FanRegisters fan, int32_t degrees) {
  const uint8_t stop = Get(fan.StopTemperature());
  // With the flag set the fan never stops; it idles at its low duty instead.
  if ((stop & kFanRegisterFlag) == 0 && degrees < stop) return 0;
  if (degrees >= Get(fan.HighTemperature())) return kFullDuty;

  const int32_t slope = Get(fan.Slope()) & kSlopeMask;
  const uint8_t second = Get(fan.SecondSlope());
  int32_t rise = slope * std::max(degrees - Get(fan.LowTemperature()), 0);
  if (second != 0) {
    // With the flag, the second slope is added to the first above the middle temperature; without
    // it, it replaces the first. For slopes 8 and 16 without the flag, 30 degrees above low and 10
    // above middle, the rise is 8 * 30 + (16 - 8) * 10 = 320 fractions.
    const int32_t steeper = (second & kFanRegisterFlag) != 0 ? second & kSlopeMask : second - slope;
    rise += steeper * std::max(degrees - Get(fan.MiddleTemperature()), 0);
  }
  return std::clamp<int32_t>(Get(fan.LowDuty()) + rise / kSlopeFractions, 0, kFullDuty);
}

// A real board loads the saved curves into its chip at power-on. This one follows the curves that
// setup publishes instead, until a fan's registers are written.
int32_t DutyByProfile(size_t fan, int32_t degrees) {
  const auto* profiles = LocateProtocol<FAN_PROFILES_PROTOCOL>();
  const FAN_PROFILE* profile = profiles ? &profiles->Fans[fan] : nullptr;
  const FAN_CURVE* curve = profile ? profile->CurveOf(profile->Mode) : nullptr;
  // With no curve to follow, the fan runs at full duty rather than risk too little cooling.
  if (!curve) return kFullDuty;

  const bool manual = profile->Mode == FanMode::Manual;
  // A manual curve starts at its second point; the first is not used.
  const size_t first = manual ? 1 : 0;
  const auto& [x, y] = *curve;
  if (degrees < x[first]) return manual && profile->FanOff ? 0 : y[first];
  for (size_t i = first; i + 1 < FAN_CURVE::kPoints; ++i) {
    // Linear between two points: from (40, 30) to (60, 50), 50 degrees give 30 + 20 * 10 / 20 =
    // 40. Earlier tests ensure x[i] <= degrees < x[i + 1], so the divisor is never 0.
    if (degrees < x[i + 1]) return y[i] + (y[i + 1] - y[i]) * (degrees - x[i]) / (x[i + 1] - x[i]);
  }
  return kFullDuty;
}

bool IsDrivenByPwm(size_t fan) {
  constexpr uint8_t kPwmMode = 2;
  constexpr uint8_t kDcMode = 3;
  const auto* settings = FindPending<forms::board::Aerix>();
  const uint8_t control = settings ? settings->Fans[fan].Control : 0;
  // The user's choice wins; any other value, or no pending settings, falls back to the detected
  // kind.
  return control == kPwmMode || (control != kDcMode && kDetected.IsPwm(fan));
}

void Calibrate(EFI_EVENT /*event*/, void* /*context*/) {
  FAN_CALIBRATE_DATA data{};
  FAN_CALIBRATE_FLAG flags{};
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    if (kFans[fan].TopSpeed == 0) continue;
    const bool pwm = IsDrivenByPwm(fan);
    data.MinimumPercent[fan] = pwm ? kFans[fan].PwmStart : kFans[fan].DcStart;
    flags.Fans[fan] = pwm ? FanCalibration::Pwm : FanCalibration::Dc;
  }
  // The flags vouch for the data, so they come second.
  if (EFI_ERROR(WriteVariable(data.kName, data.kGuid, kStoredBootOnly, BytesOf(data)))) return;
  WriteVariable(flags.kName, kSetupGuid, kStoredBootOnly, BytesOf(flags));
}

constinit Event gCalibrationRequest;

}  // namespace

EFI_STATUS InstallFanChip() {
  // A record that is already there is kept.
  if (!VariableExists(kDetected.kName, kSetupGuid)) {
    WriteVariable(kDetected.kName, kSetupGuid, kStoredBootOnly, BytesOf(kDetected));
  }
  gCalibrationRequest = Event::OnProtocol(kFanCalibrationTriggerGuid, Calibrate);
  return InstallProtocol(&kChip);
}

int32_t GetFanSpeed(size_t fan, int32_t degrees) {
  const FanRegisters registers{fan};
  // Only the low duty decides: writing other registers alone leaves the fan on the published
  // curve, and writing 0 here returns it there.
  const bool programmed = Get(registers.LowDuty()) != 0;
  const int32_t duty =
      programmed ? DutyByRegisters(registers, degrees) : DutyByProfile(fan, degrees);
  return kFans[fan].TopSpeed * duty / kFullDuty;
}

}  // namespace board
