/*
 * Turns a question's prompt and a channel code into the text of the value in force. Voltages come
 * from the supplies' readers, whatever the platform generation. Timings are looked up by prompt in
 * tables of register fields, and the generation decides the way to the registers: generation 1
 * selects a channel and then reads shared registers, while generations 2 to 5 go through an index
 * and data pair to a controller for each channel. Callers ask IsLiveValueQuestion for the last
 * channel code and FormatLiveValueText for the text.
 */
#include "setupapp/pages/live_values.h"

#include <algorithm>
#include <span>

#include "platform/format.h"
#include "platform/pci_express.h"
#include "platform/processor.h"
#include "platform/protocols/voltage_reader.h"
#include "platform/services.h"
#include "setupapp/board_variant.h"
#include "setupapp/pages/hardware/readings.h"
#include "setupapp/pages/hardware/timing_fields.h"

namespace {

// Also the last channel code that IsLiveValueQuestion gives for a timing.
constexpr uint8_t kChannelB = 1;
constexpr uint8_t kUnusedChannel = 4;  // shows a zero
// What is read from a device that is not there.
constexpr uint32_t kAbsent = UINT32_MAX;

// The result points into the rows, so they must outlive it. Row needs a Prompt member.
template <typename Row>
const Row* FindRow(std::span<const Row> rows, EFI_STRING_ID prompt) {
  const auto found = std::ranges::find(rows, prompt, &Row::Prompt);
  return found != rows.end() ? &*found : nullptr;
}

// Names the row type, so that a plain array converts to the span; the template could not deduce
// it.
const TIMING_FIELD_ROW* FindField(std::span<const TIMING_FIELD_ROW> rows, EFI_STRING_ID prompt) {
  return FindRow(rows, prompt);
}

// The mask applies after the shift: with a shift of 8 and a mask of 0x1F, 0x1234 gives 0x12, or
// 18. ChannelBShift serves registers that hold both channels side by side.
uint32_t Extract(const TIMING_FIELD_ROW& field, uint8_t channel, uint32_t value) {
  return value >> (field.Shift + (channel == kChannelB ? field.ChannelBShift : 0)) & field.Mask;
}

// ---- The first generation: two DRAM controllers that share one set of registers ----

constexpr uint8_t kDctGeneration = 1;
constexpr PciLocation kAddressMap{0, 0x18, 1};
constexpr PciLocation kDct{0, 0x18, 2};

// Reads the registers of whichever channel SelectDct chose last.
uint32_t ReadDct(uint32_t offset) { return ReadPhysical32(PciExpressAddress(kDct, offset)); }

// False for a channel without memory.
bool SelectDct(uint8_t channel) {
  constexpr uint64_t kSelect = PciExpressAddress(kAddressMap, 0x10C);
  constexpr uint32_t kSelectMask = 0x7;
  constexpr uint32_t kChipSelects[] = {0x40, 0x48};
  // Only the low three bits change. The selection stays in force after the return, and the reads
  // that follow depend on it.
  WritePhysical32(kSelect, (ReadPhysical32(kSelect) & ~kSelectMask) | channel);
  // One chip select base that is neither zero nor all ones is enough to count the channel as
  // populated.
  return std::ranges::any_of(kChipSelects, [](uint32_t offset) {
    const uint32_t base = ReadDct(offset);
    return base != 0 && base != kAbsent;
  });
}

uint32_t ReadDctTimingField(const TIMING_FIELD_ROW& field, uint8_t channel) {
  constexpr EFI_STRING_ID kCommandRate = 2106;  // stored less one
  // A command rate stored as 1 is shown as 2.
  return Extract(field, channel, ReadDct(field.Register)) + (field.Prompt == kCommandRate ? 1 : 0);
}

// Nothing if the controller does not report completion within about a millisecond. The data
// register is read only after the done bit is set, as it may not hold the requested value before.
std::optional<uint32_t> ReadDctIndexed(uint32_t index) {
  constexpr uint32_t kIndexRegister = 0x98;
  constexpr uint32_t kDataRegister = 0x9C;
  constexpr uint32_t kDone = 0x80000000;
  constexpr size_t kPatienceMicroseconds = 1000;
  WritePhysical32(PciExpressAddress(kDct, kIndexRegister), index);
  for (size_t waited = 0; waited < kPatienceMicroseconds; ++waited) {
    if ((ReadDct(kIndexRegister) & kDone) != 0) return ReadDct(kDataRegister);
    gBS->Stall(1);
  }
  return std::nullopt;
}

// The resistance is kept as text because some have a fraction, such as 53.3.
struct Resistance {
  uint32_t Code;
  const char* Ohms;
};

constexpr Resistance kDriveStrengths[] = {{1, "120"}, {3, "60"},  {7, "40"},
                                          {15, "30"}, {31, "24"}, {63, "20"}};
constexpr Resistance kTerminations[] = {
    {1, "480"},    {4, "240"},    {5, "160"},   {12, "120"}, {13, "96"},    {15, "80"},
    {21, "68"},    {48, "60"},    {49, "53.3"}, {52, "48"},  {53, "43.6"},  {112, "40"},
    {113, "36.9"}, {116, "34.3"}, {117, "32"},  {124, "30"}, {125, "28.2"}, {127, "26.7"}};

WideString ReadDctExtraTiming(const TIMING_FIELD_ROW& field, uint8_t channel) {
  constexpr EFI_STRING_ID kFirstTermination = 2112;
  const std::optional<uint32_t> value = ReadDctIndexed(field.Register);
  if (!value) return {};
  std::span<const Resistance> known = kDriveStrengths;
  // The same code means different things in the two tables: 15 is 30 ohms as a drive strength and
  // 80 as a termination. Prompts from 2112 on are terminations.
  if (field.Prompt >= kFirstTermination) known = kTerminations;
  const auto found = std::ranges::find(known, Extract(field, channel, *value), &Resistance::Code);
  // A code that is not in the table shows as 0.
  return Formatted(u"%5a", found != known.end() ? found->Ohms : "0");
}

WideString FormatDctTiming(EFI_STRING_ID prompt, uint8_t channel) {
  // Must come first, since both the direct and the indexed registers below answer for the selected
  // channel.
  if (!SelectDct(channel)) return {};
  if (const auto* field = FindField(kDctFields, prompt)) {
    return Formatted(u"%5d", ReadDctTimingField(*field, channel));
  }
  const auto* field = FindField(kDctIndexedFields, prompt);
  return field ? ReadDctExtraTiming(*field, channel) : WideString{};
}

// ---- Later generations: a controller for each channel, on the system-management network ----

constexpr bool HasSmn(uint8_t generation) { return generation >= 2 && generation <= 5; }

// The address goes into one register and the value comes out of the other, so nothing else may use
// the pair between the two steps.
uint32_t ReadSmn(uint32_t address) {
  constexpr PciLocation kRootComplex{0, 0, 0};
  constexpr uint32_t kIndexRegister = 0xB8;
  constexpr uint32_t kDataRegister = 0xBC;
  WritePhysical32(PciExpressAddress(kRootComplex, kIndexRegister), address);
  return ReadPhysical32(PciExpressAddress(kRootComplex, kDataRegister));
}

WideString FormatSmnTiming(EFI_STRING_ID prompt, uint8_t channel, uint8_t generation) {
  constexpr uint32_t kControllers[] = {0x50000, 0x150000};
  constexpr uint32_t kClockRegister = 0x200;
  constexpr uint32_t kClockMask = 0x7F;
  // In these generations the controllers are in reverse order: channel 0 is read at 0x150000 and
  // channel 1 at 0x50000.
  const bool crossed = generation == 2 || generation == 5;
  const uint32_t base = kControllers[crossed ? kChannelB - channel : channel];
  const uint32_t clock = ReadSmn(base + kClockRegister);
  const auto* field = FindField(kSmnFields, prompt);
  // All ones needs its own test, because its low seven bits are not zero and would pass for a
  // running clock.
  if (!field || clock == kAbsent || (clock & kClockMask) == 0) return {};
  return Formatted(u"%5d", Extract(*field, channel, ReadSmn(base + field->Register)));
}

// ---- Voltages ----

struct LIVE_VOLTAGE_ROW {
  EFI_STRING_ID Prompt;
  const EFI_GUID* Supply;
};

// Both the test for a live question and the formatting use these rows, so a prompt listed here is
// a voltage on every generation.
constexpr LIVE_VOLTAGE_ROW kVoltages[] = {
    {1862, &kCoreSupplyGuid},
    {1888, &kSocSupplyGuid},
    {1969, &kDramSupplyGuid},
    {1972, &kStandbySupplyGuid},
    {1975, &kChipsetSupplyGuid},
    {1978, &kFirstAuxiliarySupplyGuid},
    {1982, &kSecondAuxiliarySupplyGuid},
};

WideString FormatVoltage(EFI_STRING_ID prompt) {
  constexpr int64_t kMillivoltsPerVolt = 1000;
  const auto* row = FindRow<LIVE_VOLTAGE_ROW>(kVoltages, prompt);
  const int64_t millivolts = row ? ReadSupplyMillivolts(*row->Supply) : 0;
  // The padding keeps the places right: 1050 mV is "1.050V". A prompt without a row or a supply
  // without a reader shows "0.000V".
  return Formatted(u"%d.%03dV", millivolts / kMillivoltsPerVolt, millivolts % kMillivoltsPerVolt);
}

}  // namespace

std::optional<uint8_t> IsLiveValueQuestion(EFI_STRING_ID prompt) {
  // Voltages are settled before the generation is read, as they do not depend on it.
  if (FindRow<LIVE_VOLTAGE_ROW>(kVoltages, prompt)) return kLiveVoltage;
  const uint8_t generation = ReadPlatformIdByte().Variant;
  const bool timing = generation == kDctGeneration
                          ? FindField(kDctFields, prompt) || FindField(kDctIndexedFields, prompt)
                          : HasSmn(generation) && FindField(kSmnFields, prompt);
  return timing ? std::optional{kChannelB} : std::nullopt;
}

WideString FormatLiveValueText(EFI_STRING_ID prompt, uint8_t channel) {
  // The two special codes, 0xFF and 4, have to be handled before the range check, which would turn
  // them away.
  if (channel == kLiveVoltage) return FormatVoltage(prompt);
  if (channel == kUnusedChannel) return Formatted(u"%3d", 0);
  // Past this point the channel is 0 or 1. It is written into the select register or used as an
  // index into the two controllers.
  if (channel > kChannelB) return {};
  const uint8_t generation = ReadPlatformIdByte().Variant;
  if (generation == kDctGeneration) return FormatDctTiming(prompt, channel);
  return HasSmn(generation) ? FormatSmnTiming(prompt, channel, generation) : WideString{};
}
