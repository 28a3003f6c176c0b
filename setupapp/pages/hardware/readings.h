// What the board's drivers report about processor, memory, supplies and fans, as numbers and as the
// texts that the pages show. Each call reads the hardware anew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gfx/font.h"
#include "platform/text.h"
#include "platform/uefi/base.h"

inline constexpr std::u16string_view kNormalSequence = u"\x1b[;37;m";
inline constexpr std::u16string_view kValueSequence = u"\x1b[;45;m";
inline constexpr std::u16string_view kWarningSequence = u"\x1b[;42;m";
inline constexpr std::u16string_view kNotAvailable = u"N/A";

inline constexpr size_t kMemorySlotCount = 2;

// Temperatures are in degrees Celsius, voltages in millivolts, and fan speeds in RPM.
enum class Reading : uint32_t {
  ProcessorClock = 0,  // MHz
  ReferenceClock = 1,  // tenths of a MHz
  ProcessorRatio = 2,  // thousandths
  CoreVoltage = 3,
  ProcessorTemperature = 4,
  BoardTemperature = 5,
  MemoryClock = 7,  // MHz
  DramVoltage = 8,
  MemorySize = 10,  // MB
  Supply12V = 11,
  Supply5V = 12,
  Supply3V3 = 13,
  ProcessorFan = 14,
  ChassisFan1 = 15,
  ChassisFan2 = 16,
};

// Fans count from 0.
constexpr Reading SpeedOfFan(size_t fan) {
  return static_cast<Reading>(static_cast<size_t>(Reading::ProcessorFan) + fan);
}

// 0 when the source is missing.
int64_t GetHardwareValue(Reading reading);
// The same for the VOLTAGE_READER_PROTOCOL of that GUID.
int64_t ReadSupplyMillivolts(const EFI_GUID& supply);

// With its unit, and in the warning colour when it is out of its range. Null unless the board's
// settings are loaded.
WideString FormatHardwareValue(Reading reading, int64_t value);
inline WideString GetHardwareText(Reading reading) {
  return FormatHardwareValue(reading, GetHardwareValue(reading));
}

// The board's name and the firmware's version on one line that `font` draws in `width` pixels: the
// version whole, and the name cut short with an ellipsis where it must be.
WideString GetBoardText(const gfx::Font& font, int32_t width);
// On two lines if it is long.
WideString GetProcessorName();
WideString GetMemoryText();
WideString GetDimmText(size_t slot);

// "Label: value", each in its colour.
WideString LabelledText(std::u16string_view label, std::u16string_view value);
