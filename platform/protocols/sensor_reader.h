// The board's hardware monitor: temperatures, fan speeds and voltages.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

enum class Sensor : uint16_t {
  None = 0,
  CpuTemperature = 0x9DE,
  BoardTemperature = 0x9E0,
  CpuFan = 0x9E2,
  ChassisFan1 = 0x9E4,
  ChassisFan2 = 0x9E6,
  CoreVoltage = 0x9E8,
  Supply3V3 = 0x9EA,
  Supply5V = 0x9EC,
  Supply12V = 0x9EE,
};

// A sensor that is not fitted reads 0.
struct SENSOR_READER_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x4F52A445, 0x7682, 0x45AB, {0xCE, 0xB2, 0x15, 0x2E, 0x0C, 0x2D, 0xB4, 0xE6}};

  int32_t (*ReadTemperature)(Sensor sensor);  // Tenths of a degree Celsius.
  int32_t (*ReadFanSpeed)(Sensor sensor);     // Revolutions per minute.
  int32_t (*ReadVoltage)(Sensor sensor);      // Millivolts.
};
