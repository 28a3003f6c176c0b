#include "setupapp/pages/hardware/readings.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/hii/strings.h"
#include "platform/firmware_identity.h"
#include "platform/format.h"
#include "platform/pending_variable.h"
#include "platform/protocols/cpu_memory_info.h"
#include "platform/protocols/memory_modules.h"
#include "platform/protocols/processor_name.h"
#include "platform/protocols/sensor_reader.h"
#include "platform/protocols/voltage_reader.h"
#include "resources/strings.h"
#include "setupapp/pages/hardware/fan_settings.h"

namespace {

constexpr const char16_t* kSlotNames[kMemorySlotCount] = {u"DIMM_A1", u"DIMM_B1"};

constexpr int64_t kTenths = 10;
constexpr int64_t kThousandths = 1000;

using Clocks = CPU_MEMORY_INFO_PROTOCOL;
using Sensors = SENSOR_READER_PROTOCOL;

int64_t ReadClocks(uint32_t Clocks::*field) {
  const auto* clocks = LocateProtocol<Clocks>();
  return clocks ? clocks->*field : 0;
}

int64_t ReadSensor(int32_t (*Sensors::*read)(Sensor), Sensor sensor) {
  const auto* sensors = LocateProtocol<Sensors>();
  return sensors ? (sensors->*read)(sensor) : 0;
}

struct SafeRange {
  Reading Of;
  int64_t Lowest;
  int64_t Highest;
};

constexpr int64_t kNoFloor = std::numeric_limits<int64_t>::min();
constexpr SafeRange kSafeRanges[] = {
    {Reading::CoreVoltage, kNoFloor, 1630},    {Reading::ProcessorTemperature, kNoFloor, 84},
    {Reading::BoardTemperature, kNoFloor, 59}, {Reading::DramVoltage, kNoFloor, 2000},
    {Reading::Supply3V3, 2970, 3630},          {Reading::Supply5V, 4500, 5500},
    {Reading::Supply12V, 10800, 13200},
};

bool IsOutOfRange(Reading reading, int64_t value, const AERIX& settings) {
  constexpr int64_t kLimitStep = 100;
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    if (reading != SpeedOfFan(fan)) continue;
    const uint8_t limit = settings.Fans[fan].LowLimit;
    return limit != 0 && value > 0 && value <= (limit + 1) * kLimitStep;
  }
  const SafeRange* range = std::ranges::find(kSafeRanges, reading, &SafeRange::Of);
  return range != std::end(kSafeRanges) && (value < range->Lowest || value > range->Highest);
}

WideString FormatRatio(int64_t ratio) {
  if (ratio % kThousandths == 0) return Formatted(u"%dx", ratio / kThousandths);
  const WideString exact = Formatted(u"%d.%03d", ratio / kThousandths, ratio % kThousandths);
  return Formatted(u"%sx", exact.view().substr(0, exact.view().find_last_not_of(u'0') + 1));
}

WideString FormatWithUnit(Reading reading, int64_t value) {
  switch (reading) {
    case Reading::ProcessorClock:
    case Reading::MemoryClock:
      return Formatted(u"%d MHz", value);
    case Reading::ReferenceClock:
      return Formatted(u"%d.%d MHz", value / kTenths, value % kTenths);
    case Reading::ProcessorRatio:
      return FormatRatio(value);
    case Reading::MemorySize:
      return Formatted(u"%d MB", value);
    case Reading::ProcessorTemperature:
    case Reading::BoardTemperature:
      return Formatted(u"%d°C", value);
    case Reading::CoreVoltage:
    case Reading::DramVoltage:
    case Reading::Supply12V:
    case Reading::Supply5V:
    case Reading::Supply3V3:
      value = std::max<int64_t>(value, 0);
      return Formatted(u"%d.%03d V", value / kThousandths, value % kThousandths);
    case Reading::ProcessorFan:
    case Reading::ChassisFan1:
    case Reading::ChassisFan2:
      return value > 0 ? Formatted(u"%d RPM", value)
                       : Formatted(u"%s%s", kNormalSequence, kNotAvailable);
  }
  return {};
}

}  // namespace

int64_t GetHardwareValue(Reading reading) {
  switch (reading) {
    case Reading::ProcessorClock:
      return ReadClocks(&Clocks::ProcessorClock);
    case Reading::ReferenceClock:
      return ReadClocks(&Clocks::ReferenceClock);
    case Reading::ProcessorRatio:
      return ReadClocks(&Clocks::ProcessorRatio);
    case Reading::MemoryClock:
      return ReadClocks(&Clocks::MemoryClock);
    case Reading::MemorySize:
      return ReadClocks(&Clocks::MemorySize);
    case Reading::ProcessorTemperature:
      return ReadSensor(&Sensors::ReadTemperature, Sensor::CpuTemperature) / kTenths;
    case Reading::BoardTemperature:
      return ReadSensor(&Sensors::ReadTemperature, Sensor::BoardTemperature) / kTenths;
    case Reading::CoreVoltage:
      return ReadSensor(&Sensors::ReadVoltage, Sensor::CoreVoltage);
    case Reading::Supply12V:
      return ReadSensor(&Sensors::ReadVoltage, Sensor::Supply12V);
    case Reading::Supply5V:
      return ReadSensor(&Sensors::ReadVoltage, Sensor::Supply5V);
    case Reading::Supply3V3:
      return ReadSensor(&Sensors::ReadVoltage, Sensor::Supply3V3);
    case Reading::DramVoltage:
      return ReadSupplyMillivolts(kDramSupplyGuid);
    case Reading::ProcessorFan:
      return ReadSensor(&Sensors::ReadFanSpeed, Sensor::CpuFan);
    case Reading::ChassisFan1:
      return ReadSensor(&Sensors::ReadFanSpeed, Sensor::ChassisFan1);
    case Reading::ChassisFan2:
      return ReadSensor(&Sensors::ReadFanSpeed, Sensor::ChassisFan2);
  }
  return 0;
}

int64_t ReadSupplyMillivolts(const EFI_GUID& supply) {
  const auto* reader = LocateProtocol<VOLTAGE_READER_PROTOCOL>(supply);
  uint64_t millivolts = 0;
  return reader && !EFI_ERROR(reader->Read(&millivolts)) ? static_cast<int64_t>(millivolts) : 0;
}

WideString FormatHardwareValue(Reading reading, int64_t value) {
  const AERIX* settings = FindPending<AERIX>();
  if (!settings || FindPendingVariable(kSetupName, kSetupGuid).empty()) return {};
  WideString text = FormatWithUnit(reading, value);
  if (!IsOutOfRange(reading, value, *settings)) return text;
  return Formatted(u"%s%s", kWarningSequence, text);
}

WideString GetBoardText(const gfx::Font& font, int32_t width) {
  constexpr std::string_view kEllipsis = "...";
  const auto identity = ReadFirmwareIdentity();
  const WideString format = FetchHiiString(Str::BoardVersionLine);
  const std::string_view model = UpToTerminator(identity.Model);
  for (size_t length = model.size();; --length) {
    std::array<char, sizeof(identity.Model) + kEllipsis.size()> name{};
    const std::string_view kept = model.substr(0, length);
    std::ranges::copy(kept, name.begin());
    if (length < model.size()) std::ranges::copy(kEllipsis, name.begin() + kept.size());
    WideString line =
        Formatted(format.view(), name.data(), identity.MajorVersion, identity.MinorVersion);
    if (length == 0 || font.MeasureText(line) <= width) return line;
  }
}

WideString GetProcessorName() {
  constexpr size_t kLongestLine = 37;
  const auto* processor = LocateProtocol<PROCESSOR_NAME_PROTOCOL>();
  WideString name = Widen(processor ? ViewOf(processor->BrandString) : " ");
  const size_t blank = name.view().rfind(u' ', kLongestLine);
  if (name.size() > kLongestLine && blank != std::u16string_view::npos) name[blank] = u'\n';
  return name;
}

WideString GetMemoryText() {
  return Formatted(u"%d MB (DDR4 %dMHz)", GetHardwareValue(Reading::MemorySize),
                   GetHardwareValue(Reading::MemoryClock));
}

WideString GetDimmText(size_t slot) {
  if (slot >= kMemorySlotCount) return {};
  const auto* modules = LocateProtocol<MEMORY_MODULE_INFO_PROTOCOL>();
  if (!modules) return LabelledText(kSlotNames[slot], {});
  MEMORY_MODULE_INFO module{};
  if (EFI_ERROR(modules->GetModule(static_cast<uint8_t>(slot), &module))) {
    return LabelledText(kSlotNames[slot], kNotAvailable);
  }
  return LabelledText(kSlotNames[slot], Formatted(u"%s %dMB %dMHz", UpToTerminator(module.Maker),
                                                  module.Size, module.Speed));
}

WideString LabelledText(std::u16string_view label, std::u16string_view value) {
  return Formatted(u"%s%s: %s%s", kNormalSequence, label, kValueSequence, value);
}
