#include "board/forms/live_texts.h"

#include <algorithm>
#include <array>

#include "forms/board_data.h"
#include "platform/firmware_identity.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/cpu_memory_info.h"
#include "platform/protocols/processor_name.h"
#include "platform/protocols/sensor_reader.h"

namespace board {
namespace {

namespace question = forms::board::question;
namespace string = forms::board::string;

constexpr size_t kMaxTextLength = 64;
constexpr int32_t kTenthsPerDegree = 10;
constexpr int32_t kMillivoltsPerVolt = 1000;

template <typename... Values>
void SetText(EFI_HII_HANDLE strings, EFI_STRING_ID id, std::u16string_view format,
             const Values&... values) {
  const auto* hii = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  if (!hii) return;
  std::array<char16_t, kMaxTextLength> text{};
  FormatWide(text, format, values...);
  for (const char* language : forms::board::kLanguages) {
    hii->SetString(hii, strings, id, language, text.data(), nullptr);
  }
}

enum class Quantity : uint8_t { Temperature, FanSpeed, Voltage };

struct Row {
  EFI_QUESTION_ID Question;
  EFI_STRING_ID Text;
  Quantity Measures;
  Sensor Source;
};

constexpr Row kRows[] = {
    {question::kSetupShowCpuTemperature, string::kCpuTemperature, Quantity::Temperature,
     Sensor::CpuTemperature},
    {question::kSetupShowBoardTemperature, string::kBoardTemperature, Quantity::Temperature,
     Sensor::BoardTemperature},
    {question::kSetupShowFanSpeed0, string::kCpuFanSpeed, Quantity::FanSpeed, Sensor::CpuFan},
    {question::kSetupShowFanSpeed1, string::kChassisFan1Speed, Quantity::FanSpeed,
     Sensor::ChassisFan1},
    {question::kSetupShowFanSpeed2, string::kChassisFan2Speed, Quantity::FanSpeed,
     Sensor::ChassisFan2},
    {question::kSetupShowCoreVoltage, string::kCoreVoltage, Quantity::Voltage, Sensor::CoreVoltage},
    {question::kSetupShow3V3, string::kSupply3V3, Quantity::Voltage, Sensor::Supply3V3},
    {question::kSetupShow5V, string::kSupply5V, Quantity::Voltage, Sensor::Supply5V},
    {question::kSetupShow12V, string::kSupply12V, Quantity::Voltage, Sensor::Supply12V},
};

// What each row shows. Rewriting a string copies its whole package, once for each language.
constinit std::array<std::optional<int32_t>, std::size(kRows)> gShownValues;

int32_t Measure(const SENSOR_READER_PROTOCOL& reader, const Row& row) {
  switch (row.Measures) {
    case Quantity::Temperature:
      return reader.ReadTemperature(row.Source) / kTenthsPerDegree;
    case Quantity::FanSpeed:
      return reader.ReadFanSpeed(row.Source);
    case Quantity::Voltage:
      return std::max(reader.ReadVoltage(row.Source), 0);
  }
  return 0;
}

void ShowValue(EFI_HII_HANDLE strings, const Row& row, int32_t value) {
  switch (row.Measures) {
    case Quantity::Temperature:
      return SetText(strings, row.Text, u"%d°C", value);
    case Quantity::FanSpeed:
      return SetText(strings, row.Text, value > 0 ? u"%d RPM" : u"N/A", value);
    case Quantity::Voltage:
      return SetText(strings, row.Text, u"%d.%03d V", value / kMillivoltsPerVolt,
                     value % kMillivoltsPerVolt);
  }
}

}  // namespace

void ShowSystemInformation(EFI_HII_HANDLE strings) {
  const FIRMWARE_IDENTITY firmware = ReadFirmwareIdentity();
  SetText(strings, string::kBoardModel, u"%a", firmware.Model);
  SetText(strings, string::kBiosVersion, u"%a%a", firmware.MajorVersion, firmware.MinorVersion);
  if (const auto* processor = LocateProtocol<PROCESSOR_NAME_PROTOCOL>()) {
    SetText(strings, string::kProcessorName, u"%a", processor->BrandString);
  }
  if (const auto* info = LocateProtocol<CPU_MEMORY_INFO_PROTOCOL>()) {
    SetText(strings, string::kProcessorSpeed, u"%d MHz", info->ProcessorClock);
    SetText(strings, string::kMemorySize, u"%d MB", info->MemorySize);
    SetText(strings, string::kMemorySpeed, u"%d MHz", info->MemoryClock);
  }
}

void ShowSensorReading(EFI_HII_HANDLE strings, EFI_QUESTION_ID id) {
  const Row* row = std::find_if(std::begin(kRows), std::end(kRows),
                                [id](const Row& each) { return each.Question == id; });
  if (row == std::end(kRows)) return;
  const auto* reader = LocateProtocol<SENSOR_READER_PROTOCOL>();
  if (!reader) return;

  const int32_t value = Measure(*reader, *row);
  if (std::exchange(gShownValues[row - kRows], value) != value) ShowValue(strings, *row, value);
}

}  // namespace board
