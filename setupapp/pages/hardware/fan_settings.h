// The variables that hold the fans' settings.
#pragma once

#include <array>
#include <cstdint>

#include "platform/protocols/fan_chip.h"
#include "post/board_setup.h"

enum class FanControl : uint8_t { FullSpeed, Detect, Pwm, Dc };

// What differs between a fan that is driven by its voltage and one that is driven by pulses.
template <typename T>
struct ByDrive {
  constexpr T& For(bool pwm) { return pwm ? Pwm : Dc; }
  constexpr const T& For(bool pwm) const { return pwm ? Pwm : Dc; }

  T Dc;
  T Pwm;
};

// The three points are those of the manual curve that can be moved. Duties are in percent.
struct FAN_SETTINGS {
  FanControl Control;
  uint8_t Profile;
  uint8_t Reserved2[2];
  uint8_t LowLimit;  // hundreds of RPM less one; 0 for none
  uint8_t UpperTemperature;
  uint8_t UpperDuty;
  ByDrive<uint8_t> MiddleTemperature;
  ByDrive<uint8_t> MiddleDuty;
  ByDrive<uint8_t> LowerTemperature;
  ByDrive<uint8_t> LowerDuty;
  uint8_t FanOff;
  uint8_t Reserved16[2];
};
static_assert(sizeof(FAN_SETTINGS) == 18);

struct AERIX {
  static constexpr char16_t kName[] = u"Aerix";
  static constexpr EFI_GUID kGuid = kSetupGuid;

  std::array<FAN_SETTINGS, kFanCount> Fans;
};

struct AERIX_CONFIG {
  static constexpr char16_t kName[] = u"AerixConfig";
  static constexpr EFI_GUID kGuid = kSetupGuid;

  using Degrees = std::array<uint8_t, 5>;
  struct Curve {
    Degrees Temperatures;
    std::array<uint8_t, 4> Duties;  // the last point's is always the full duty
  };

  std::array<ByDrive<Curve>, kFanCount> Standard;
  ByDrive<Degrees> TurboSooner;
  ByDrive<Degrees> SilentLater;
};
static_assert(sizeof(AERIX_CONFIG) == 74);
