// The hardware monitor's fan control: its registers, and what its driver finds out about the fans.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

inline constexpr size_t kFanCount = 3;
inline constexpr uint8_t kFullDuty = 255;

struct FanRegister {
  uint8_t Bank;
  uint8_t Index;
};

// A slope is in eighths of a duty step for each degree, and has seven bits.
inline constexpr int32_t kSlopeFractions = 8;
inline constexpr uint8_t kSlopeMask = 0x7F;
inline constexpr uint8_t kFanRegisterFlag = 0x80;
inline constexpr FanRegister kFanUpdateStrobe{0, 0x0A};

// The registers of one fan, counted from 0.
class FanRegisters {
  static constexpr FanRegister At(uint8_t bank, size_t index) {
    return {bank, static_cast<uint8_t>(index)};
  }

 public:
  constexpr explicit FanRegisters(size_t fan) : Fan_(fan) {}

  constexpr FanRegister Enable() const { return At(0, 0x15 + Fan_); }
  // The fan stands still below this temperature; with the flag it never does.
  constexpr FanRegister StopTemperature() const { return At(0, 0x60 + 8 * Fan_); }
  constexpr FanRegister LowTemperature() const { return At(0, 0x61 + 8 * Fan_); }
  constexpr FanRegister HighTemperature() const { return At(0, 0x62 + 8 * Fan_); }
  constexpr FanRegister LowDuty() const { return At(0, 0x63 + 8 * Fan_); }
  constexpr FanRegister Slope() const { return At(0, 0x64 + 8 * Fan_); }
  constexpr FanRegister Hysteresis() const { return At(0, 0x65 + 8 * Fan_); }
  constexpr FanRegister MiddleTemperature() const { return At(2, 0x10 + 16 * Fan_); }
  // From the middle temperature on. With the flag it is added to the first slope.
  constexpr FanRegister SecondSlope() const { return At(2, 0x11 + 16 * Fan_); }
  constexpr FanRegister MiddleHysteresis() const { return At(2, 0x13 + 16 * Fan_); }
  constexpr FanRegister ThirdSlope() const { return At(2, 0x15 + 16 * Fan_); }
  constexpr FanRegister FourthSlope() const { return At(2, 0x19 + 16 * Fan_); }

 private:
  size_t Fan_;
};

struct FAN_CHIP_REGISTER_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x6903637D, 0xEDB3, 0x4B98, {0xA0, 0xC3, 0xD4, 0xAC, 0x7E, 0x87, 0x8B, 0xC3}};

  const void* Reserved[4];
  EFI_STATUS (*Read)(uint8_t bank, uint8_t index, uint8_t* value);
  EFI_STATUS (*Write)(uint8_t bank, uint8_t index, uint8_t value);
};

// Installing this has the fans calibrated. The two variables are written before the call returns.
inline constexpr EFI_GUID kFanCalibrationTriggerGuid{
    0x11E1E16E, 0x6536, 0x45B2, {0xB4, 0xBD, 0x1B, 0xD9, 0x2C, 0x05, 0x16, 0xDC}};

struct FAN_CALIBRATE_DATA {
  static constexpr char16_t kName[] = u"FanCalibrateData";
  static constexpr EFI_GUID kGuid{
      0x948343AC, 0xA700, 0x4FAB, {0x91, 0xC1, 0xAC, 0x27, 0xC1, 0x6A, 0x0C, 0xC3}};

  std::array<uint8_t, kFanCount> MinimumPercent;
};
static_assert(sizeof(FAN_CALIBRATE_DATA) == 3);

enum class FanCalibration : uint32_t { None, Pwm, Dc };

// This variable and the next have the GUID of Setup.
struct FAN_CALIBRATE_FLAG {
  static constexpr char16_t kName[] = u"FanCalibrateFlag";

  std::array<FanCalibration, kFanCount> Fans;
};
static_assert(sizeof(FAN_CALIBRATE_FLAG) == 12);

struct SETUP_HWM_FEATURES {
  static constexpr char16_t kName[] = u"SetupHWMFeatures";
  static constexpr uint8_t kPwm = 1;

  constexpr bool IsPwm(size_t fan) const {
    return (fan == 0 ? ProcessorFan : ChassisFans[fan - 1]) == kPwm;
  }

  uint8_t ProcessorFan;
  uint8_t Reserved1;
  uint8_t ChassisFans[kFanCount - 1];
  uint8_t Reserved4[3];
};
static_assert(sizeof(SETUP_HWM_FEATURES) == 7);
