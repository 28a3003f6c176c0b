#include "setupapp/pages/hardware/fan_chip.h"

#include <algorithm>

#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/protocols/fan_chip.h"

namespace {

struct CurvePoint {
  int32_t Temperature;
  int32_t Duty;
};

CurvePoint PointOf(const FAN_CURVE& curve, size_t index) {
  return {curve.X[index], curve.Y[index]};
}

// The chip cannot slow a fan down as it gets warmer, so a falling segment stays level.
int32_t SlopeOf(CurvePoint from, CurvePoint to) {
  if (to.Temperature <= from.Temperature) return kSlopeMask;
  const int32_t slope =
      (to.Duty - from.Duty) * kSlopeFractions / (to.Temperature - from.Temperature);
  return std::clamp<int32_t>(slope, 0, kSlopeMask);
}

class FanChannel : FanRegisters {
 public:
  FanChannel(const FAN_CHIP_REGISTER_PROTOCOL& chip, size_t fan) : FanRegisters(fan), Chip_(chip) {}

  void SetFullSpeed() const {
    StopBelow(kFanRegisterFlag);
    Write(LowDuty(), kFullDuty);
    SetLaterSlopes(0);
  }

  void SetTwoPointCurve(CurvePoint low, int32_t fullAt) const {
    StopBelow(kFanRegisterFlag);
    SetFirstSegment(low, fullAt, SlopeOf(low, {fullAt, kFullDuty}));
    Write(Hysteresis(), 0);
    SetLaterSlopes(0);
    Commit();
  }

  void SetThreePointCurve(CurvePoint low, CurvePoint middle, int32_t fullAt) const {
    Write(SecondSlope(), 0);
    StopBelow(kFanRegisterFlag);
    SetFirstSegment(low, fullAt, SlopeOf(low, middle));
    Write(Hysteresis(), 0);
    SetSecondSegment(middle.Temperature, SlopeOf(middle, {fullAt, kFullDuty}));
    Commit();
  }

  void SetManualCurve(CurvePoint low, CurvePoint middle, CurvePoint high) const {
    int32_t slope = SlopeOf(low, middle);
    const int32_t steeper = SlopeOf(middle, high) - slope;
    // The second segment can only add to the first; a curve that flattens becomes a straight line.
    if (steeper < 0 && low.Temperature < high.Temperature) slope = SlopeOf(low, high);
    Write(SecondSlope(), 0);
    SetFirstSegment(low, high.Temperature, (Read(Slope()) & kFanRegisterFlag) | slope);
    SetSecondSegment(middle.Temperature, kFanRegisterFlag | std::max(steeper, 0));
    Commit();
  }

  void StopBelow(int32_t temperature) const { Write(StopTemperature(), temperature); }

 private:
  uint8_t Read(FanRegister at) const {
    uint8_t value = 0;
    Chip_.Read(at.Bank, at.Index, &value);
    return value;
  }

  void Write(FanRegister at, int32_t value) const {
    Chip_.Write(at.Bank, at.Index, static_cast<uint8_t>(value));
  }

  void SetFirstSegment(CurvePoint low, int32_t fullAt, int32_t slope) const {
    Write(LowTemperature(), low.Temperature);
    Write(HighTemperature(), fullAt);
    Write(LowDuty(), low.Duty);
    Write(Slope(), slope);
  }

  void SetSecondSegment(int32_t temperature, int32_t slope) const {
    Write(MiddleTemperature(), temperature);
    Write(MiddleHysteresis(), 0);
    SetLaterSlopes(slope);
  }

  void SetLaterSlopes(int32_t second) const {
    Write(SecondSlope(), second);
    Write(ThirdSlope(), 0);
    Write(FourthSlope(), 0);
  }

  void Commit() const {
    Write(Enable(), Read(Enable()) | kFanRegisterFlag);
    Write(kFanUpdateStrobe, Read(kFanUpdateStrobe) | kFanRegisterFlag);
    Write(kFanUpdateStrobe, Read(kFanUpdateStrobe) & ~kFanRegisterFlag);
  }

  const FAN_CHIP_REGISTER_PROTOCOL& Chip_;
};

}  // namespace

void ApplyFanProfileToChip(size_t fan, const FAN_PROFILE& curves, FanMode mode, bool fanOff) {
  const auto* chip = LocateProtocol<FAN_CHIP_REGISTER_PROTOCOL>();
  const FAN_CURVE* curve = curves.CurveOf(mode);
  if (!chip || !curve) return;

  const FanChannel channel{*chip, fan};
  if (mode == FanMode::FullSpeed) {
    channel.SetFullSpeed();
  } else if (mode == FanMode::Manual) {
    channel.SetManualCurve(PointOf(*curve, 1), PointOf(*curve, 2), PointOf(*curve, 3));
    channel.StopBelow(fanOff ? curve->X[1] : kFanRegisterFlag);
  } else if (curves.Type == FanType::Dc) {
    channel.SetThreePointCurve(PointOf(*curve, 0), PointOf(*curve, 1), curve->X[2]);
  } else {
    channel.SetTwoPointCurve(PointOf(*curve, 0), curve->X[1]);
  }
}

void SetFanHeaderMode(size_t fan, bool pwm) {
  constexpr uint64_t kModeRegister = 0xFEC30000;
  constexpr uint64_t kLevelRegister = 0xFEC30008;
  constexpr uint8_t kBitOfFan[kFanCount] = {0, 1 << 3, 1 << 4};
  const uint8_t bit = kBitOfFan[fan];
  if (bit == 0) return;
  const uint8_t others = ReadPhysical8(kModeRegister) & ~bit;
  WritePhysical8(kModeRegister, pwm ? others | bit : others);
  if (pwm) WritePhysical8(kLevelRegister, ReadPhysical8(kLevelRegister) & ~bit);
}
