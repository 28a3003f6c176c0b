/*
 * Simulates the board's sensors and offers them through one common reader and a separate voltage
 * reader for each of five supplies. Each reading of the processor temperature moves the simulation
 * one step, and fan speeds follow from the temperature last reached. Voltages start from the
 * running settings, so InstallSystemInformation must have loaded those before a reading can
 * reflect them. All jitter draws on one shared sequence, so the order of readings affects the
 * values.
 */
#include "board/hardware/sensors.h"

#include "board/hardware/fan_chip.h"
#include "board/hardware/system_information.h"
#include "platform/protocol.h"
#include "platform/protocols/sensor_reader.h"
#include "platform/protocols/voltage_reader.h"

namespace board {
namespace {

constexpr int32_t kTenths = 10;

// Temperatures are in tenths of a degree.
constexpr int32_t kBoardTemperature = 335;
constinit int32_t gProcessorTemperature = 430;
// Counts processor readings, not time: three per load and 11 loads make a cycle of 33 readings.
constinit size_t gLoadPhase = 0;
constinit uint32_t gNoise = 1;

// The same sequence at every power-on.
int32_t Noise(int32_t amplitude) {
  constexpr uint32_t kMultiplier = 1664525;
  constexpr uint32_t kIncrement = 1013904223;
  gNoise = gNoise * kMultiplier + kIncrement;
  // The high half is used because the low bits of such a generator repeat quickly. The result lies
  // within the amplitude on both sides: for 6, the first draw is 15496 % 13 - 6 = -6.
  return static_cast<int32_t>(gNoise >> 16) % (2 * amplitude + 1) - amplitude;
}

// Moves toward the balance between a load that comes and goes and what the fan carries off.
int32_t StepProcessorTemperature() {
  constexpr int32_t kLoad[] = {0, 40, 150, 210, 120, 30, 0, 70, 90, 20, 0};
  constexpr size_t kReadingsPerLoad = 3;
  constexpr int32_t kWithoutFan = 490;
  constexpr int32_t kRpmPerTenth = 14;
  constexpr int32_t kInertia = 3;
  const int32_t load = kLoad[gLoadPhase++ / kReadingsPerLoad % std::size(kLoad)];
  const int32_t cooling = GetFanSpeed(0, gProcessorTemperature / kTenths) / kRpmPerTenth;
  // A third of the gap is closed per reading. At 430 with no load and a fan at 1400 RPM, the
  // balance is 490 - 100 = 390, so the next value is 430 - 13 = 417. A gap below 3 tenths rounds
  // to no change.
  gProcessorTemperature += (kWithoutFan + load - cooling - gProcessorTemperature) / kInertia;
  return gProcessorTemperature;
}

int32_t ReadTemperature(Sensor sensor) {
  constexpr int32_t kJitter = 6;
  if (sensor == Sensor::CpuTemperature) return StepProcessorTemperature();
  return sensor == Sensor::BoardTemperature ? kBoardTemperature + Noise(kJitter) : 0;
}

int32_t ReadFanSpeed(Sensor sensor) {
  constexpr int32_t kJitter = 9;
  int32_t speed = 0;
  // Uses the last temperature without a step, so reading the fan does not heat or cool the
  // processor.
  if (sensor == Sensor::CpuFan) speed = GetFanSpeed(0, gProcessorTemperature / kTenths);
  if (sensor == Sensor::ChassisFan1) speed = GetFanSpeed(1, kBoardTemperature / kTenths);
  if (sensor == Sensor::ChassisFan2) speed = GetFanSpeed(2, kBoardTemperature / kTenths);
  // A stopped fan reads exactly 0, and jitter cannot make a speed negative: the slowest, 10, gives
  // at least 1.
  return speed > kJitter ? speed + Noise(kJitter) : 0;
}

// The converter's step is 8 mV. A setting of 0 is "Auto".
int32_t Measure(uint16_t setting, int32_t automatic) {
  constexpr int32_t kStep = 8;
  // A setting of 1350 reads as 1342, 1350 or 1358.
  return (setting != 0 ? setting : automatic) + kStep * Noise(1);
}

int32_t CoreSupply() { return Measure(GetRunningSettings().CoreVoltage, 1232); }
int32_t SocSupply() { return Measure(GetRunningSettings().SocVoltage, 1000); }
int32_t DramSupply() { return Measure(GetRunningSettings().DramVoltage, 1200); }
int32_t StandbySupply() { return Measure(GetRunningSettings().StandbyVoltage, 1050); }
int32_t ChipsetSupply() { return Measure(GetRunningSettings().ChipsetVoltage, 1050); }

int32_t ReadVoltage(Sensor sensor) {
  switch (sensor) {
    case Sensor::CoreVoltage:
      return CoreSupply();
    case Sensor::Supply3V3:
      // These three rails have no setting, so 0 always selects the fixed value.
      return Measure(0, 3328);
    case Sensor::Supply5V:
      return Measure(0, 5040);
    case Sensor::Supply12V:
      return Measure(0, 12096);
    default:
      return 0;
  }
}

constexpr SENSOR_READER_PROTOCOL kSensors{ReadTemperature, ReadFanSpeed, ReadVoltage};

// The protocol's function has no context argument and a lambda that captures cannot become a plain
// function pointer, so the supply is a template argument. Each instance has its own static reader,
// which stays valid after the install.
template <int32_t (*Supply)()>
void InstallVoltageReader(const EFI_GUID& guid) {
  static constexpr VOLTAGE_READER_PROTOCOL kReader{[](uint64_t* millivolts) -> EFI_STATUS {
    *millivolts = Supply();
    return EFI_SUCCESS;
  }};
  InstallProtocol(&kReader, guid);
}

}  // namespace

EFI_STATUS InstallSensors() {
  InstallVoltageReader<CoreSupply>(kCoreSupplyGuid);
  InstallVoltageReader<SocSupply>(kSocSupplyGuid);
  InstallVoltageReader<DramSupply>(kDramSupplyGuid);
  InstallVoltageReader<StandbySupply>(kStandbySupplyGuid);
  InstallVoltageReader<ChipsetSupply>(kChipsetSupplyGuid);
  return InstallProtocol(&kSensors);
}

}  // namespace board
