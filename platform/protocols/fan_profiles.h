// The profiles of the board's three fans, which the graphical setup publishes to other drivers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

enum class FanMode : uint32_t { Standard, Silent, Turbo, Manual, FullSpeed };

enum class FanType : uint32_t { Dc, Pwm, Processor };

// Degrees Celsius and duties of 0 to 255; in the copy that a graph is given, pixels of the graph.
struct FAN_CURVE {
  static constexpr size_t kPoints = 5;

  bool operator==(const FAN_CURVE&) const = default;

  std::array<int32_t, kPoints> X;
  std::array<int32_t, kPoints> Y;
};

struct FAN_PROFILE {
  // Null for an unknown mode.
  const FAN_CURVE* CurveOf(FanMode mode) const {
    const FAN_CURVE* const curves[] = {&Standard, &Silent, &Turbo, &Manual, &FullSpeed};
    const auto index = static_cast<size_t>(mode);
    return index < std::size(curves) ? curves[index] : nullptr;
  }

  uint32_t Kind;  // the index of the fan's speed sensor
  FanMode Mode;
  FanType Type;
  bool FanOffSupported;
  bool FanOff;  // the fan stops below the first point of the manual curve
  uint16_t Reserved;
  FAN_CURVE Standard;
  FAN_CURVE Turbo;
  FAN_CURVE Silent;
  FAN_CURVE FullSpeed;
  FAN_CURVE Manual;
  uint32_t LowestTemperature;
  uint32_t MinimumDuty;
};
static_assert(offsetof(FAN_PROFILE, Standard) == 16 && offsetof(FAN_PROFILE, Manual) == 176);
static_assert(sizeof(FAN_PROFILE) == 224);

struct FAN_PROFILES_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x668A01C6, 0x3A88, 0x4C0A, {0x91, 0x52, 0xA1, 0xB8, 0x3F, 0xB8, 0x41, 0x96}};

  std::array<FAN_PROFILE, 3> Fans;
};
